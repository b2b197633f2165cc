// The files a run writes, claimed together: every one is checked and locked before any is
// created or emptied, so that a refused run leaves every file exactly as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outputs/OutputFile.h"

namespace quillmere {

class OutputSet {
 public:
  struct Output {
    std::string option;  // names the output in messages, e.g. "--log"
    std::string path;
    bool emptyAtStart;  // false for a file written whole at the end of the run
    bool inFolder;      // lies in the folder that create makes
  };
  // Status 2 for a command line that names one file twice, 1 for a file that cannot be used.
  struct Refusal {
    int status;
    std::string message;
  };

  // `folder`, when not empty, is created if it is missing; outputs may lie inside it.
  OutputSet(std::vector<Output> outputs, std::string folder);

  // Changes nothing on disk: opens and locks the files that exist, checks where the others
  // go. On refusal every lock taken is released.
  std::optional<Refusal> check();
  // Creates the folder and the missing files, then empties those to be emptied at start.
  // On refusal removes what it created.
  std::optional<Refusal> create();

  // Hands over output i, open and locked.
  OutputFile take(std::size_t i) { return std::move(files_.at(i)); }

 private:
  std::optional<Refusal> sameFileTwice() const;
  std::optional<Refusal> canBeCreated(std::size_t i) const;
  std::optional<Refusal> refuse(int status, std::string message);

  std::vector<Output> outputs_;
  std::string folder_;
  std::vector<OutputFile> files_;
  std::vector<bool> missing_;
  std::string createdFolder_;  // the outermost folder made by create, removed on refusal
};

}  // namespace quillmere
