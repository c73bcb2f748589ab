// The BIOS keyboard data area: the 16-word ring buffer with its head and tail pointers
// (0x041A, 0x041C) and the flag byte (0x0417). PEEK and POKE reach these bytes and no others.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace wb::pc {

class BiosKeyboard {
 public:
  static constexpr uint32_t kFlagsAddress = 0x0417;
  static constexpr uint32_t kHeadAddress = 0x041A;
  static constexpr uint32_t kTailAddress = 0x041C;
  static constexpr uint32_t kBufferAddress = 0x041E;
  static constexpr int kWords = 16;  // one slot stays free, so 15 keys fit

  // As the BIOS does it: false when the buffer is full.
  bool push(uint16_t keyboardWord);
  std::optional<uint16_t> pop();
  bool empty() const { return head_ == tail_; }
  bool full() const;
  int count() const;

  uint8_t flags() const { return flags_; }
  void setFlags(uint8_t flags) { flags_ = flags; }

  uint8_t peek(uint32_t address) const;
  void poke(uint32_t address, uint8_t value);

 private:
  // Head and tail are offsets from segment 0x40, as the BIOS keeps them.
  static constexpr uint16_t kStart = 0x1E, kEnd = 0x3E;
  uint16_t next(uint16_t p) const { return p + 2 == kEnd ? kStart : p + 2; }
  uint16_t head_ = kStart, tail_ = kStart;
  std::array<uint16_t, kWords> words_{};
  uint8_t flags_ = 0x20;  // NumLock on, as a PC starts
  uint8_t flags2_ = 0;
};

}  // namespace wb::pc
