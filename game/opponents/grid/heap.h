#pragma once
// An array-based priority heap of fixed capacity: the item that ranks
// highest sits at index 0, and each item keeps its own index, so Contains
// and UpdateItem need no search. Items are pointers the heap does not own.

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tulvane::brindle {

// T has HeapIndex() / SetHeapIndex(int) and CompareTo(const T&): positive
// when it ranks above the other.
template <class T>
class Heap {
 public:
  explicit Heap(int capacity)
      : items_(static_cast<std::size_t>(capacity > 0 ? capacity : 0), nullptr) {}

  void Add(T* item) {
    if (count_ >= static_cast<int>(items_.size())) throw std::length_error("Heap: full");
    item->SetHeapIndex(count_);
    items_[static_cast<std::size_t>(count_)] = item;
    SortUp(item);
    ++count_;
  }

  T* RemoveFirst() {
    if (count_ == 0) throw std::out_of_range("Heap: empty");
    T* first = items_[0];
    --count_;
    items_[0] = items_[static_cast<std::size_t>(count_)];
    items_[0]->SetHeapIndex(0);
    SortDown(items_[0]);
    return first;
  }

  // After the item's rank has risen.
  void UpdateItem(T* item) { SortUp(item); }
  int Count() const { return count_; }
  bool Contains(const T* item) const {
    int i = item->HeapIndex();
    return i >= 0 && i < count_ && items_[static_cast<std::size_t>(i)] == item;
  }
  void Clear() { count_ = 0; }

 private:
  void SortUp(T* item) {
    for (;;) {
      int i = item->HeapIndex();
      if (i == 0) return;
      T* parent = items_[static_cast<std::size_t>((i - 1) / 2)];
      if (item->CompareTo(*parent) > 0)
        Swap(item, parent);
      else
        return;
    }
  }

  void SortDown(T* item) {
    for (;;) {
      int left = item->HeapIndex() * 2 + 1, right = left + 1;
      if (left >= count_) return;
      int swapIndex = left;
      if (right < count_ && items_[static_cast<std::size_t>(left)]->CompareTo(
                                *items_[static_cast<std::size_t>(right)]) < 0)
        swapIndex = right;
      T* child = items_[static_cast<std::size_t>(swapIndex)];
      if (item->CompareTo(*child) < 0)
        Swap(item, child);
      else
        return;
    }
  }

  void Swap(T* a, T* b) {
    int ia = a->HeapIndex(), ib = b->HeapIndex();
    items_[static_cast<std::size_t>(ia)] = b;
    items_[static_cast<std::size_t>(ib)] = a;
    a->SetHeapIndex(ib);
    b->SetHeapIndex(ia);
  }

  std::vector<T*> items_;
  int count_ = 0;
};

}  // namespace tulvane::brindle
