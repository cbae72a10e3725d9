/*
 * Edits lists through bare head pointers, so callers must store the head that each edit returns.
 * Append and InsertAt take whole chains, and Move is an Unlink followed by an InsertAt.
 */
#include "protocols/ListObject.h"

ListObject* ListObject::GetLast(ListObject* start) { return Last(start); }

int ListObject::Count(const ListObject* head) {
  int n = 0;
  for (const ListObject* e = head; e != nullptr; e = e->next) ++n;
  return n;
}

ListObject* ListObject::Last(ListObject* head) {
  if (head == nullptr) return nullptr;
  ListObject* e = head;
  while (e->next != nullptr) e = e->next;
  return e;
}

ListObject* ListObject::Append(ListObject* head, ListObject* element) {
  if (element == nullptr) return head;
  if (head == nullptr) return element;
  ListObject* last = Last(head);
  last->next = element;
  element->prev = last;
  return head;
}

ListObject* ListObject::GetAt(ListObject* head, int index) {
  if (index < 0) return nullptr;
  ListObject* e = head;
  for (int k = 0; e != nullptr && k < index; ++k) e = e->next;
  return e;
}

ListObject* ListObject::InsertAt(ListObject* head, ListObject* chain, int index) {
  if (index < 0 || chain == nullptr) return head;
  if (head == nullptr) return chain;
  if (index >= Count(head)) return Append(head, chain);
  // The old list is hung behind the chain, whose first element becomes the new head.
  if (index == 0) return Append(chain, head);
  // Here 0 < index < Count(head), so a and b both exist and need no null check.
  ListObject* a = GetAt(head, index - 1);
  ListObject* b = a->next;
  ListObject* z = Last(chain);
  a->next = chain;
  chain->prev = a;
  z->next = b;
  b->prev = z;
  return head;
}

ListObject* ListObject::Move(ListObject* head, int from, int to) {
  if (from < 0 || to < 0 || from == to) return head;
  const int n = Count(head);
  if (from >= n || to >= n) return head;
  ListObject* moved = nullptr;
  head = Unlink(head, from, &moved);
  // The index counts positions after the removal: moving 0 to 2 in A B C leaves B C, and inserting
  // at 2 appends, giving B C A.
  return InsertAt(head, moved, to);
}

ListObject* ListObject::Unlink(ListObject* head, int index, ListObject** removed) {
  ListObject* e = GetAt(head, index);
  *removed = e;
  if (e == nullptr) return head;
  ListObject* before = e->prev;
  ListObject* after = e->next;
  if (index == 0) before = nullptr;
  if (before != nullptr) before->next = after;
  if (after != nullptr) after->prev = before;
  // Append and InsertAt take an element with all that follows it, so a link left here would drag
  // the old tail along.
  e->next = nullptr;
  e->prev = nullptr;
  return index == 0 ? after : head;
}
