#pragma once

// The two-byte half of GB18030 (2005 edition): the code point of every pair
// of a lead byte 81-FE and a trail byte 40-7E or 80-FE, in byte order, at
// (lead - 0x81) * 190 + (trail - 0x40), less one for trails above 7F.
constexpr int kGb18030TwoByteCount = 126 * 190;
extern const char16_t kGb18030TwoByte[kGb18030TwoByteCount];
