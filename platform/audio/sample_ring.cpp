/*
 * Copies samples through a circular buffer in which each side stores only its own index, with one
 * slot kept empty so that equal indices mean empty, never full.
 */
#include "platform/audio/sample_ring.h"

#include <algorithm>

namespace plat {

std::size_t SampleRing::Push(const std::int16_t* data, std::size_t count) {
  const std::size_t n = buffer_.size();
  std::size_t head = head_.load(std::memory_order_relaxed);
  std::size_t tail = tail_.load(std::memory_order_acquire);
  // With n = 5, head 3 and tail 1, 2 slots are free and 2 hold samples: 4 usable in all.
  std::size_t free = (tail + n - head - 1) % n;
  count = std::min(count, free);
  for (std::size_t i = 0; i < count; ++i) buffer_[(head + i) % n] = data[i];
  // Released after the copy, so a consumer that sees the new head also sees the samples.
  head_.store((head + count) % n, std::memory_order_release);
  return count;
}

std::size_t SampleRing::Pop(std::int16_t* data, std::size_t count) {
  const std::size_t n = buffer_.size();
  std::size_t tail = tail_.load(std::memory_order_relaxed);
  std::size_t head = head_.load(std::memory_order_acquire);
  std::size_t have = (head + n - tail) % n;
  count = std::min(count, have);
  for (std::size_t i = 0; i < count; ++i) data[i] = buffer_[(tail + i) % n];
  tail_.store((tail + count) % n, std::memory_order_release);
  return count;
}

std::size_t SampleRing::Size() const {
  const std::size_t n = buffer_.size();
  return (head_.load(std::memory_order_acquire) + n - tail_.load(std::memory_order_acquire)) % n;
}

void SampleRing::Drain() {
  tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace plat
