#pragma once
// Internal to the physics layer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dv::physics_detail {

// A count per collider pair key (never 0), in one flat table: open addressing with
// linear probing, and removal by shifting the rest of a run back, so that pairs coming
// and going every step allocate nothing once the table has grown.
class PairCounts {
 public:
  // The pair's count after adding one.
  int Add(uint64_t key) {
    if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
    size_t i = Home(key);
    while (slots_[i].key != 0 && slots_[i].key != key) i = (i + 1) & mask_;
    if (slots_[i].key == 0) {
      slots_[i] = {key, 0};
      ++size_;
    }
    return ++slots_[i].count;
  }

  // Takes one away; the pair is gone at zero. A pair not counted is ignored.
  void Remove(uint64_t key) {
    if (slots_.empty()) return;
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & mask_;
    }
    if (--slots_[i].count > 0) return;
    // Entries after the hole whose home is not between the hole and them move into it.
    size_t hole = i;
    for (size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
      size_t home = Home(slots_[j].key);
      if (((j - home) & mask_) >= ((j - hole) & mask_)) {
        slots_[hole] = slots_[j];
        hole = j;
      }
    }
    slots_[hole] = {};
    --size_;
  }

  int Count(uint64_t key) const {
    if (slots_.empty()) return 0;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return slots_[i].count;
      if (slots_[i].key == 0) return 0;
    }
  }
  size_t size() const { return size_; }

 private:
  struct Slot {
    uint64_t key = 0;
    int32_t count = 0;
  };

  // Pair keys are two serials side by side; mixed, they spread over the table.
  size_t Home(uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<size_t>(key) & mask_;
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.resize(old.empty() ? 64 : old.size() * 2);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.key == 0) continue;
      size_t i = Home(s.key);
      while (slots_[i].key != 0) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace dv::physics_detail
