#include "support/web_server.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <array>

#include "framework/text.h"
#include "support/ui.h"

namespace qv {
namespace {

bool IsReadable(SOCKET socket) {
  fd_set sockets{1, {socket}};
  timeval now{};
  return select(0, &sockets, nullptr, nullptr, &now) == 1;
}

}  // namespace

WebServer::WebServer() : client_(INVALID_SOCKET) {
  WSADATA version;
  WSAStartup(MAKEWORD(2, 2), &version);
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), size), 0);
  listen(listener_, 1);
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  // The time keeps the system's cache from answering.
  url_ = Printf("http://127.0.0.1:%d/%lu", ntohs(address.sin_port), GetTickCount());
}

WebServer::~WebServer() {
  HangUp();
  closesocket(listener_);
  WSACleanup();
}

void WebServer::BeginAnswer(std::size_t size) {
  ASSERT_TRUE(PumpUntil([&] { return IsReadable(listener_); }));
  client_ = accept(listener_, nullptr, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return IsReadable(client_); }));
  std::array<char, 4096> request{};
  recv(client_, request.data(), request.size(), 0);
  Send("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n");
  Send("Content-Length: " + std::to_string(size) + "\r\n\r\n");
}

void WebServer::Send(std::string_view bytes) const {
  send(client_, bytes.data(), static_cast<int>(bytes.size()), 0);
}

void WebServer::HangUp() {
  if (client_ != INVALID_SOCKET) closesocket(std::exchange(client_, INVALID_SOCKET));
}

}  // namespace qv
