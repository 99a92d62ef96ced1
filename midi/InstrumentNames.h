#pragma once
// The 128 General MIDI programs by name, in program order, as the MIDI
// preferences list them.
constexpr int kInstrumentCount = 128;
const char* InstrumentName(int program);  // 0..127; "" outside
