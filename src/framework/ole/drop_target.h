// Making a window a place where things can be dropped.
#pragma once

#include <memory>

#include "framework/com/com_ptr.h"
#include "framework/scope.h"

namespace qv {

// A drag as it is over a window.
struct DragState {
  IDataObject& data;
  DWORD keys;   // MK_ bits
  POINT point;  // in client coordinates
  DWORD allowedEffects;
};

// The results are DROPEFFECT values; what the source does not allow is taken out of them. A visit
// ends with either OnDragLeave or OnDrop.
class DropHandler {
 public:
  virtual DWORD OnDragEnter(const DragState& drag) = 0;
  virtual DWORD OnDragOver(const DragState& drag) = 0;
  virtual void OnDragLeave() = 0;
  virtual DWORD OnDrop(const DragState& drag) = 0;
  // A strong reference to whatever owns the handler, which is held during each call.
  virtual std::shared_ptr<void> KeepAlive() = 0;

 protected:
  ~DropHandler() = default;
};

// Sends a window's drags to a handler for as long as it lives, which must not be longer than the
// window does. Nothing arrives in a thread that has not initialised OLE.
class DropRegistration : Immovable {
 public:
  DropRegistration(HWND window, DropHandler& handler);
  ~DropRegistration();

 private:
  class Target;

  HWND window_;
  ComPtr<Target> target_;
};

}  // namespace qv
