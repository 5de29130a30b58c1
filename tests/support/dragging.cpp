/*
 * Performs drag and drop for tests in two ways. DragAndDrop plays real mouse and keyboard input:
 * it presses the button and lets a timer take one queued step at a time while messages are pumped.
 * ForeignDrag leaves the pointer alone and calls the window's registered drop target directly,
 * with a data object such as ForeignData makes. The queue of steps is shared by the process, so
 * only one DragAndDrop can run at a time.
 */
#include "support/dragging.h"

#include <gtest/gtest.h>

#include <deque>

#include "framework/com/com_object.h"
#include "framework/global_memory.h"
#include "support/ui.h"

namespace qv {
namespace {

// A timer procedure has no context argument.
std::deque<std::function<void()>> steps;

// A timer comes only when the input of the step before has been handled.
void CALLBACK TakeStep(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
  // The timer can tick again after the last step, before it is killed.
  if (steps.empty()) return;
  // Taken off the queue before it runs, so a tick that arrives while the step pumps messages gets
  // the next step and not this one again.
  const std::function<void()> step = std::move(steps.front());
  steps.pop_front();
  step();
}

void MovePointer(POINT screen) {
  SetCursorPos(screen.x, screen.y);
  // A move by nothing, which adds mouse input at the new place.
  mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
}

// Flags of 0 press the keys, KEYEVENTF_KEYUP releases them.
void SendModifiers(UINT modifiers, DWORD flags) {
  if (modifiers & kShift) keybd_event(VK_SHIFT, 0, flags, 0);
  if (modifiers & kCtrl) keybd_event(VK_CONTROL, 0, flags, 0);
}

class OneFormat final : public ComObject<IDataObject> {
 public:
  OneFormat(std::string bytes, CLIPFORMAT format, DWORD medium)
      : bytes_(std::move(bytes)), format_(format), medium_(medium) {}

  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // tymed is a set of bits, so a request for several media matches if this one is among them.
    return format->cfFormat == format_ && (format->tymed & medium_) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    *medium = {};
    // pUnkForRelease stays null, so the receiver owns the medium and frees it. Each call therefore
    // hands out a fresh copy of the bytes.
    medium->tymed = medium_;
    if (medium_ == TYMED_ISTREAM) {
      // TRUE makes the stream free its memory with its last reference.
      CreateStreamOnHGlobal(nullptr, TRUE, &medium->pstm);
      return medium->pstm->Write(bytes_.data(), static_cast<ULONG>(bytes_.size()), nullptr);
    }
    medium->hGlobal = AllocateGlobal(bytes_.size()).Detach();
    std::ranges::copy(bytes_, LockedMemory(medium->hGlobal).As<char>());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::string bytes_;
  CLIPFORMAT format_;
  DWORD medium_;
};

}  // namespace

void DragAndDrop(const Spot& from, const Spot& to, const DragOptions& options) {
  const POINT start = MapPoint(from.point, from.window, nullptr);
  const POINT end = MapPoint(to.point, to.window, nullptr);
  MovePointer(start);
  PumpMessages();

  bool released = false;
  // The keys repeat, because the display reports its own keyboard whenever the pointer enters a
  // window, which takes them back.
  const auto holdAndMove = [&](POINT point) {
    SendModifiers(options.modifiers, 0);
    MovePointer(point);
  };
  // The steps refer to locals of this call, which is sound because the timer is killed before it
  // returns. The detour of one pixel makes two more real moves at the target, with the keys down.
  steps = {[&] { MovePointer(end); },
           [&] {
             holdAndMove({end.x, end.y + 1});
           },
           [&] { holdAndMove(end); }};
  if (options.beforeRelease) steps.push_back(options.beforeRelease);
  // The button is still released after Escape, or it would stay down and the wait below would not
  // end.
  if (options.cancel) {
    steps.emplace_back([] {
      keybd_event(VK_ESCAPE, 0, 0, 0);
      keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    });
  }
  steps.emplace_back([&] {
    SendModifiers(options.modifiers, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    released = true;
  });

  // Two drags from one place must not make a double click.
  const UINT doubleClickTime = GetDoubleClickTime();
  SetDoubleClickTime(1);
  // The double-click time belongs to the whole system, so it is put back even if something throws.
  const ScopeExit restore([&] { SetDoubleClickTime(doubleClickTime); });
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  // The press is only queued so far. The loop that OLE runs during a drag dispatches timer
  // messages too, so the steps go on inside it.
  const UINT_PTR timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &TakeStep);
  EXPECT_TRUE(PumpUntil([&] { return released; }));
  KillTimer(nullptr, timer);
  // Done even when the wait failed, so that no key stays down for the next test.
  SendModifiers(options.modifiers, KEYEVENTF_KEYUP);
  PumpMessages();
}

ComPtr<IDataObject> ForeignData(std::string bytes, CLIPFORMAT format, DWORD medium) {
  return MakeCom<OneFormat>(std::move(bytes), format, medium);
}

// The property holds a plain pointer, so the window must belong to this process.
ForeignDrag::ForeignDrag(HWND window, ComPtr<IDataObject> data, DWORD allowed)
    : window_(window),
      // Where the system keeps what was registered.
      target_(static_cast<IDropTarget*>(GetProp(window, "OleDropTargetInterface"))),
      data_(std::move(data)),
      allowed_(allowed) {
  if (!target_) throw std::runtime_error("The window is no drop target.");
}

DWORD ForeignDrag::MoveTo(POINT point, UINT modifiers) {
  DWORD effect = allowed_;
  const DWORD keys = modifiers | MK_LBUTTON;
  // The first move enters the target and later ones pass over it. effect goes in as what the
  // source allows and comes back as the target's choice.
  EXPECT_EQ(std::exchange(entered_, true)
                ? target_->DragOver(keys, OnScreen(point), &effect)
                : target_->DragEnter(data_.Get(), keys, OnScreen(point), &effect),
            S_OK);
  return effect;
}

void ForeignDrag::Leave() {
  entered_ = false;
  EXPECT_EQ(target_->DragLeave(), S_OK);
}

DWORD ForeignDrag::DropAt(POINT point, UINT modifiers) {
  // A target expects DragEnter before Drop.
  if (!entered_) MoveTo(point, modifiers);
  entered_ = false;
  DWORD effect = allowed_;
  // MK_LBUTTON is left out, since a drop happens when the button is up.
  EXPECT_EQ(target_->Drop(data_.Get(), modifiers, OnScreen(point), &effect), S_OK);
  return effect;
}

POINTL ForeignDrag::OnScreen(POINT point) const {
  const POINT screen = MapPoint(point, window_, nullptr);
  return {screen.x, screen.y};
}

}  // namespace qv
