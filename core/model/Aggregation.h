#pragma once

// The index of state in the concatenation of the member lists of the class
// table (row c: member count in column 0, members in columns 1..count); -1
// when the state is in no class.
int GetAggregatePosition(int state, int** classes, int nClasses);
