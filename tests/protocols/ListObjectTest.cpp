/*
 * Checks ListObject, an intrusive doubly linked list whose operations are mostly static functions
 * that take a head and return the possibly changed head. Nodes builds a list with one node per
 * character, and Order turns a list back into text while it checks the prev links, so the expected
 * results can be written as short strings. The nodes belong to the tests, not to the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <deque>

#include "protocols/ListObject.h"

namespace {

struct Node : ListObject {
  explicit Node(char n, int* destroyed = nullptr) : name(n), destroyedCount(destroyed) {}
  ~Node() override {
    if (destroyedCount != nullptr) ++*destroyedCount;
  }
  char name;
  int* destroyedCount;
};

// Owns a few nodes and links them into one list in the order of the text.
class Nodes {
 public:
  explicit Nodes(const std::string& names) {
    for (char c : names) nodes_.emplace_back(c);
    // Linking starts with a null head_, so the first Append returns the first node as the head.
    for (Node& n : nodes_) head_ = ListObject::Append(head_, &n);
  }
  ListObject* Head() const { return head_; }
  ListObject* At(int index) { return &nodes_[static_cast<std::size_t>(index)]; }

 private:
  // A deque keeps the nodes in place as they are added.
  std::deque<Node> nodes_;
  ListObject* head_ = nullptr;
};

// The names in list order; every link is checked to run both ways, with the
// head's prev null.
std::string Order(ListObject* head) {
  std::string names;
  ListObject* before = nullptr;
  for (ListObject* e = head; e != nullptr; e = e->next) {
    EXPECT_EQ(e->prev, before) << "at " << names.size();
    // The cast needs every element to be a Node, which holds for the lists built here.
    names += static_cast<Node*>(e)->name;
    before = e;
  }
  return names;
}

TEST(ListObject, EmptyListsAndIndicesOutside) {
  EXPECT_EQ(ListObject::Count(nullptr), 0);
  EXPECT_EQ(ListObject::Last(nullptr), nullptr);
  EXPECT_EQ(ListObject::GetAt(nullptr, 0), nullptr);
  Nodes list("ABC");
  EXPECT_EQ(ListObject::Count(list.Head()), 3);
  EXPECT_EQ(ListObject::Last(list.Head()), list.At(2));
  EXPECT_EQ(list.At(0)->GetLast(list.At(1)), list.At(2));
  EXPECT_EQ(ListObject::GetAt(list.Head(), 3), nullptr);
  EXPECT_EQ(ListObject::GetAt(list.Head(), -1), nullptr);
  EXPECT_EQ(ListObject::GetAt(list.Head(), 1), list.At(1));
}

TEST(ListObject, AppendTakesTheWholeChain) {
  Node a('A');
  EXPECT_EQ(ListObject::Append(nullptr, &a), &a);
  EXPECT_EQ(ListObject::Append(&a, nullptr), &a);
  Nodes chain("XYZ");
  EXPECT_EQ(ListObject::Append(&a, chain.Head()), &a);
  EXPECT_EQ(Order(&a), "AXYZ");
}

TEST(ListObject, InsertAtOverFourElements) {
  struct Case {
    int index;
    const char* order;
    char head;
  };
  // The chain goes in before the element at the index: 1 puts xy between A and B. An index at or
  // beyond the count, such as 4 or 9, appends, and a negative one leaves the list as it was.
  const Case cases[] = {{0, "xyABCD", 'x'}, {1, "AxyBCD", 'A'}, {3, "ABCxyD", 'A'},
                        {4, "ABCDxy", 'A'}, {9, "ABCDxy", 'A'}, {-1, "ABCD", 'A'}};
  for (const Case& c : cases) {
    Nodes list("ABCD");
    Nodes chain("xy");
    ListObject* head = ListObject::InsertAt(list.Head(), chain.Head(), c.index);
    EXPECT_EQ(Order(head), c.order) << "index " << c.index;
    EXPECT_EQ(static_cast<Node*>(head)->name, c.head) << "index " << c.index;
  }
  Nodes list("ABCD");
  EXPECT_EQ(ListObject::InsertAt(list.Head(), nullptr, 1), list.Head());
  Nodes chain("xy");
  EXPECT_EQ(ListObject::InsertAt(nullptr, chain.Head(), 2), chain.Head());
}

TEST(ListObject, MoveOverFourElements) {
  struct Case {
    int from;
    int to;
    const char* order;
  };
  // The second index is the element's place in the finished list: moving B from 1 to 3 gives ACDB,
  // so B ends at index 3. If either index lies outside 0 to 3, the order stays.
  const Case cases[] = {{0, 3, "BCDA"}, {3, 0, "DABC"}, {1, 2, "ACBD"}, {2, 1, "ACBD"}, {0, 1, "BACD"},
                        {1, 0, "BACD"}, {2, 3, "ABDC"}, {1, 3, "ACDB"}, {3, 1, "ADBC"}, {1, 1, "ABCD"},
                        {1, 4, "ABCD"}, {4, 1, "ABCD"}, {-1, 2, "ABCD"}, {2, -1, "ABCD"}};
  for (const Case& c : cases) {
    Nodes list("ABCD");
    ListObject* head = ListObject::Move(list.Head(), c.from, c.to);
    EXPECT_EQ(Order(head), c.order) << c.from << " to " << c.to;
  }
}

TEST(ListObject, UnlinkingTheHeadClearsTheNewHeadsPrev) {
  Nodes list("ABC");
  ListObject* removed = nullptr;
  ListObject* head = ListObject::Unlink(list.Head(), 0, &removed);
  EXPECT_EQ(removed, list.At(0));
  EXPECT_EQ(removed->next, nullptr);
  EXPECT_EQ(Order(head), "BC");
  // Indices count from the new head: the list is now B, C, so 1 names C.
  head = ListObject::Unlink(head, 1, &removed);
  EXPECT_EQ(removed, list.At(2));
  EXPECT_EQ(Order(head), "B");
  // Only B is left, so index 1 finds nothing: the head comes back unchanged and removed is set to
  // null, not left at C.
  EXPECT_EQ(ListObject::Unlink(head, 1, &removed), head);
  EXPECT_EQ(removed, nullptr);
}

TEST(ListObject, CopiesAreUnlinkedAndAssignmentKeepsTheLinks) {
  Nodes list("ABC");
  Node copy(*static_cast<Node*>(list.At(1)));
  EXPECT_EQ(copy.name, 'B');
  EXPECT_EQ(copy.next, nullptr);
  EXPECT_EQ(copy.prev, nullptr);
  *static_cast<Node*>(list.At(1)) = Node('X');
  // Assignment replaced the name but not the links; otherwise the temporary's null next would have
  // cut off C.
  EXPECT_EQ(Order(list.Head()), "AXC");
}

TEST(ListObject, DeletingThroughTheBaseRunsTheRecordsDestructor) {
  int destroyed = 0;
  ListObject* element = new Node('A', &destroyed);
  // The counter rises only if the base destructor is virtual.
  delete element;
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
