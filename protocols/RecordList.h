#pragma once

// Deletes head and every record after it; a predecessor of head ends there.
// Record is a ListObject type whose Next() gives the following record.
template <class Record>
void DeleteRecordList(Record* head) {
  if (head == nullptr) return;
  if (head->prev != nullptr) head->prev->next = nullptr;
  while (head != nullptr) {
    Record* following = head->Next();
    delete head;
    head = following;
  }
}
