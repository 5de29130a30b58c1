// A web server on this machine that answers one request, when the test tells it to.
#pragma once

#include <string>
#include <string_view>

#include "framework/platform.h"
#include "framework/scope.h"

namespace qv {

class WebServer : Immovable {
 public:
  WebServer();
  ~WebServer();

  const std::string& Url() const { return url_; }
  // Handles messages until the request is there, then announces a body of that size.
  void BeginAnswer(std::size_t size);
  void Send(std::string_view bytes) const;
  void HangUp();

 private:
  std::string url_;
  UINT_PTR listener_;
  UINT_PTR client_;
};

}  // namespace qv
