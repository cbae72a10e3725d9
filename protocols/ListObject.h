#pragma once

// Base of the records kept in doubly linked lists. A list is its head (null
// when empty); the static operations take the head and return the head,
// which may have changed. A list owns its elements; each record type deletes
// its own lists. The links are not touched by the destructor.
class ListObject {
 public:
  ListObject() = default;
  virtual ~ListObject() = default;
  // A copy of a record is not linked, and assigning a record keeps its own
  // place in its list: the links never travel with the fields.
  ListObject(const ListObject&) {}
  ListObject& operator=(const ListObject&) { return *this; }

  // The last element of the chain that starts at start; the object on which
  // it is called plays no part.
  virtual ListObject* GetLast(ListObject* start);

  static int Count(const ListObject* head);
  static ListObject* Last(ListObject* head);
  // Appends element together with the chain that already follows it.
  static ListObject* Append(ListObject* head, ListObject* element);
  // The element at the 0-based index, or null.
  static ListObject* GetAt(ListObject* head, int index);
  // Inserts a chain before the element at index; at or past the end it is
  // appended.
  static ListObject* InsertAt(ListObject* head, ListObject* chain, int index);
  // Moves one element so that it stands at index to; the others keep their order.
  static ListObject* Move(ListObject* head, int from, int to);
  // Takes the element at index out of the list (unlinked, not deleted) and
  // returns the new head; *removed is the element, null when index is not
  // in the list.
  static ListObject* Unlink(ListObject* head, int index, ListObject** removed);

  ListObject* next = nullptr;
  ListObject* prev = nullptr;
};
