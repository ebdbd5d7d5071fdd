#pragma once
// A fault in a level description: the file and what is wrong with it, as the tool reports it.

#include <stdexcept>
#include <string>

namespace giantgen {

class DescriptionError : public std::runtime_error {
 public:
  DescriptionError(const std::string& file, const std::string& fault)
      : std::runtime_error(file + ": " + fault), file_(file), fault_(fault) {}

  const std::string& file() const { return file_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_;
  std::string fault_;
};

}  // namespace giantgen
