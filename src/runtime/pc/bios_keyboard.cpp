/*
 * Keeps the key ring as BIOS byte offsets: head_ is the next key to read and tail_ the next free
 * slot, mapped to words_ by (offset - kStart) / 2. push and pop step them two bytes at a time,
 * wrapping from kEnd to kStart. peek and poke show the same state byte by byte.
 */
#include "runtime/pc/bios_keyboard.h"

namespace wb::pc {

bool BiosKeyboard::full() const {
  return next(tail_) == head_;
}

int BiosKeyboard::count() const {
  // After a wrap the span is the two pieces added together: head 0x3A and tail 0x22 give 4 + 4
  // bytes, so 4 keys.
  const int span = tail_ >= head_ ? tail_ - head_ : (kEnd - head_) + (tail_ - kStart);
  return span / 2;
}

bool BiosKeyboard::push(uint16_t keyboardWord) {
  if (full()) return false;
  words_[(tail_ - kStart) / 2] = keyboardWord;
  tail_ = next(tail_);
  return true;
}

std::optional<uint16_t> BiosKeyboard::pop() {
  if (empty()) return std::nullopt;
  const uint16_t w = words_[(head_ - kStart) / 2];
  head_ = next(head_);
  return w;
}

uint8_t BiosKeyboard::peek(uint32_t address) const {
  switch (address) {
    case kFlagsAddress:
      return flags_;
    case kFlagsAddress + 1:
      return flags2_;
    case kHeadAddress:
      return head_ & 0xFF;
    case kHeadAddress + 1:
      return head_ >> 8;
    case kTailAddress:
      return tail_ & 0xFF;
    case kTailAddress + 1:
      return tail_ >> 8;
    default:
      break;
  }
  // Each word is stored low byte first, so an even offset reads the low byte.
  if (address >= kBufferAddress && address < kBufferAddress + 2 * kWords) {
    const uint32_t i = address - kBufferAddress;
    const uint16_t w = words_[i / 2];
    return (i % 2) ? w >> 8 : w & 0xFF;
  }
  return 0;
}

void BiosKeyboard::poke(uint32_t address, uint8_t value) {
  auto setLow = [](uint16_t& p, uint8_t v) { p = static_cast<uint16_t>((p & 0xFF00) | v); };
  auto setHigh = [](uint16_t& p, uint8_t v) { p = static_cast<uint16_t>((p & 0x00FF) | v << 8); };
  auto valid = [](uint16_t p) { return p >= kStart && p < kEnd && (p - kStart) % 2 == 0; };
  // Pointer writes go to copies and only reach head_ and tail_ when both stay in the ring. A
  // single byte written alone can be refused: head 0x1E with its high byte set to 0x01 makes
  // 0x011E.
  uint16_t head = head_, tail = tail_;
  switch (address) {
    case kFlagsAddress:
      flags_ = value;
      return;
    case kFlagsAddress + 1:
      flags2_ = value;
      return;
    case kHeadAddress:
      setLow(head, value);
      break;
    case kHeadAddress + 1:
      setHigh(head, value);
      break;
    case kTailAddress:
      setLow(tail, value);
      break;
    case kTailAddress + 1:
      setHigh(tail, value);
      break;
    default:
      if (address >= kBufferAddress && address < kBufferAddress + 2 * kWords) {
        const uint32_t i = address - kBufferAddress;
        uint16_t& w = words_[i / 2];
        (i % 2) ? setHigh(w, value) : setLow(w, value);
      }
      return;
  }
  // A pointer outside the ring would make the BIOS read beyond its buffer; such writes are refused.
  if (valid(head) && valid(tail)) {
    head_ = head;
    tail_ = tail;
  }
}

}  // namespace wb::pc
