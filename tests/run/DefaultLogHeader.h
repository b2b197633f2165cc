// The header a run of the default parameters writes to its log.
#pragma once

#include <string>

namespace quillmere::testing {

inline std::string defaultHeader() {
  return "Number of Groups: 25\r\n"
         "Group Size: 20\r\n"
         "Mutation: 0.2\r\n"
         "Migration rate: 0.1\r\n"
         "Cost of 2nd Order Punishment: 0\r\n"
         "Conformism: 1\r\n"
         "Frequency of Group Competition: 1\r\n"
         "Cows: 3\r\n"
         "Ambiguity: 0\r\n"
         "*************************************************\r\n"
         "Round||frequency of G||frequency of S||frequency of P\r\n";
}

}  // namespace quillmere::testing
