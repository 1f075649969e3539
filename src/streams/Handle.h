// PROVISIONAL: the Handle's name only, until the stream layer lands.
#pragma once

#include <memory>
#include <string>

namespace tc::streams {

class Handle;
using HandleRef = std::shared_ptr<Handle>;

class Handle {
 public:
  explicit Handle(std::u32string name) : name_(std::move(name)) {}
  const std::u32string& name() const noexcept { return name_; }

 private:
  std::u32string name_;
};

}  // namespace tc::streams
