#pragma once
// A lock-free ring of samples between one producer (the game thread) and
// one consumer (the device's callback thread).

#include <atomic>
#include <cstdint>
#include <vector>

namespace plat {

class SampleRing {
 public:
  explicit SampleRing(std::size_t capacity) : buffer_(capacity + 1) {}
  // As many as fit; returns how many were taken.
  std::size_t Push(const std::int16_t* data, std::size_t count);
  // As many as are there; returns how many were read.
  std::size_t Pop(std::int16_t* data, std::size_t count);
  std::size_t Size() const;
  std::size_t Capacity() const { return buffer_.size() - 1; }
  // Consumer side only: drops what is queued.
  void Drain();

 private:
  std::vector<std::int16_t> buffer_;
  std::atomic<std::size_t> head_{0};  // written by the producer
  std::atomic<std::size_t> tail_{0};  // written by the consumer
};

}  // namespace plat
