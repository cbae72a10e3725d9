#pragma once

// Fills table rows from row on, columns pos..nPos-1, with every distribution
// of remaining channels over those columns, the count of column pos
// descending first; returns the number of rows filled.
int FillChannelDistributions(int** table, int row, int pos, int nPos, int remaining);
