// GL calls read from text and made again in the current context: the lines that
// tests/support/kestova_record_frames prints with --full or --first-frame, one call
// a line, PROGRAM STEP NAME ARGS..., arguments in hexadecimal floating point, so
// every value comes back exactly as the program passed it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace glreplay {

struct Entry;

struct Call {
  const Entry* entry;
  std::vector<double> args;
  std::size_t data_size = 0;  // glTexImage2D's pixel bytes, "data[N]"; the pixels are not recorded
};

// Every call in the file, checked: false, with one line in why naming the file and
// line, for a name the table lacks, a wrong number of arguments or an unreadable one.
bool Read(const std::string& path, std::vector<Call>& calls, std::string& why);

// How many SwapBuffers the calls hold.
std::size_t Swaps(const std::vector<Call>& calls);

// Makes each call in the current context, in order. SwapBuffers calls swap, told
// whether it is the last swap of the calls.
void Run(const std::vector<Call>& calls, const std::function<void(bool last)>& swap);

}  // namespace glreplay
