// Identity, lifetime, class factories and connection points.
#include <gtest/gtest.h>

#include <functional>

#include "framework/com/com_error.h"
#include "framework/com/com_server.h"
#include "framework/com/connection_point.h"
#include "framework/com/dispatch_object.h"
#include "framework/com/event_sink.h"

namespace qv {
namespace {

// The three ids differ only in their first field. kEvents names the event interface and also
// stands in for a class id that FactoryOf does not know.
constexpr GUID kSourceClass{0x1, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kBrokenClass{0x2, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kEvents{0x3, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr DISPID kEvent = 1;

// The members are built in order: the container first, because both connection points take a
// reference to it, then events before changes. The enumeration test relies on that order when it
// skips one point to reach changes.
class Source final : public ComObject<IPersist> {
 public:
  // Destruction must survive references that come and go.
  ~Source() override { ComPtr<IUnknown>(AsUnknown()).Reset(); }

  HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
  // The container is asked first, so its interfaces come from the member points; anything it does
  // not know falls through to the base class.
  IUnknown* FindInterface(REFIID iid) override {
    IUnknown* found = points.FindInterface(iid);
    return found ? found : ComObject::FindInterface(iid);
  }

  ConnectionPointContainer points{*AsUnknown()};
  EventSource events{points, kEvents};
  ConnectionPoint changes{points, IID_IPropertyNotifySink};
};

// Passes its single event to a function, so each test can write a sink's behaviour as a lambda. A
// null handler does for sinks that are connected or aggregated but not fired at.
class Sink final : public DispatchObject {
 public:
  using Handler = std::function<void(int& number, std::string& text)>;
  explicit Sink(Handler handler) : handler_(std::move(handler)) {}

  // One static table serves all sinks, and For binds it to this one. The first member without an
  // explicit id gets 1, which has to match kEvent.
  BoundMembers Members() override {
    static const DispatchTable<Sink> kMembers{Method(
        "Event", [](Sink& sink, int& number, std::string& text) { sink.handler_(number, text); })};
    return kMembers.For(*this);
  }

 private:
  Handler handler_;
};

// Drops the result code, so a class id outside the table shows up as an empty pointer.
ComPtr<IClassFactory> FactoryOf(REFCLSID id) {
  const ComClass classes[] = {
      {kSourceClass, CreateObject<Source>, "Source"},
      {kBrokenClass, []() -> CountedObject* { throw std::bad_alloc(); }, "Broken"}};
  ComPtr<IClassFactory> factory;
  GetClassObject(classes, id, IID_IClassFactory, factory.PutVoid());
  return factory;
}

// Each factory is a temporary that dies with its statement, so the checks see only what the object
// or the server lock holds.
TEST(ComObjectTest, FactoriesObjectsAndServerLocksEachHoldTheModule) {
  ComPtr<IPersist> object;
  ASSERT_EQ(FactoryOf(kSourceClass)->CreateInstance(nullptr, IID_IPersist, object.PutVoid()), S_OK);
  EXPECT_TRUE(ModuleLock::IsAnyHeld());
  FactoryOf(kSourceClass)->LockServer(TRUE);
  object.Reset();
  EXPECT_TRUE(ModuleLock::IsAnyHeld());
  // The unlock goes through a different factory object than the lock did, so the count has to be
  // shared rather than kept per factory.
  FactoryOf(kSourceClass)->LockServer(FALSE);

  EXPECT_FALSE(FactoryOf(kEvents));
  EXPECT_EQ(FactoryOf(kSourceClass)->CreateInstance(nullptr, IID_IStream, object.PutVoid()),
            E_NOINTERFACE);
  // The creator throws std::bad_alloc, which must reach the caller as a result code. The last
  // check then shows that neither failed creation left an object behind.
  EXPECT_EQ(FactoryOf(kBrokenClass)->CreateInstance(nullptr, IID_IPersist, object.PutVoid()),
            E_OUTOFMEMORY);
  EXPECT_FALSE(ModuleLock::IsAnyHeld());
}

// The inner braces release outer, factory, inner and part before the module is checked.
TEST(ComObjectTest, AnAggregatedObjectAndItsPartsTakeTheOuterIdentity) {
  {
    const auto outer = MakeCom<Sink>(nullptr);
    const auto factory = FactoryOf(kSourceClass);
    ComPtr<IUnknown> inner;
    // While aggregating, a caller may ask only for IUnknown, as that is the one interface that
    // does not delegate to the outer object.
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IPersist, inner.PutVoid()),
              CLASS_E_NOAGGREGATION);
    ASSERT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, inner.PutVoid()), S_OK);

    // The part is reached through inner, and its IUnknown must be the outer one. Inner itself
    // still answers with its own, or the outer object would lose its way to control it.
    const auto part = Query<IConnectionPointContainer>(inner.Get());
    EXPECT_EQ(Query<IUnknown>(part.Get()).Get(), outer->AsUnknown());
    EXPECT_EQ(Query<IUnknown>(inner.Get()), inner);
  }
  EXPECT_FALSE(ModuleLock::IsAnyHeld());
}

// Covers a match, one of our objects of another class, a system stream and null; the last three
// must give null rather than a bad cast.
TEST(ComObjectTest, OnlyOurOwnObjectsOfTheRightClassAreRecognised) {
  const auto source = MakeCom<Source>();
  ComPtr<IStream> foreign;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, foreign.Put()), S_OK);

  EXPECT_EQ(ImplementationOf<Source>(source.Get()), source.Get());
  EXPECT_EQ(ImplementationOf<Sink>(source.Get()), nullptr);
  EXPECT_EQ(ImplementationOf<Source>(foreign.Get()), nullptr);
  EXPECT_EQ(ImplementationOf<Source>(nullptr), nullptr);
}

class EventTest : public testing::Test {
 protected:
  // The temporary pointer lets go of the sink when the return statement ends, so from then on the
  // sink lives by what the connection holds.
  Connection Connect(Sink::Handler handler) {
    return {*source, kEvents, *MakeCom<Sink>(std::move(handler))};
  }
  // The lambda keeps the bare pointer, so mark must outlive the connection; the tests pass
  // literals.
  Connection Appending(const char* mark) {
    return Connect([mark](int& /*number*/, std::string& text) { text += mark; });
  }
  // Passes addresses, so sinks change the arguments in place. The text starts empty for each
  // event, while number carries over in the fixture.
  std::string Fire() {
    std::string text;
    source->events.Fire(kEvent, &number, &text);
    return text;
  }

  ComPtr<Source> source = MakeCom<Source>();
  int number = 1;
};

// Sinks run in the order they were connected: 1 * 10 = 10 with text "a", then the throwing sink is
// passed over, then 10 + 2 = 12 with text "ab".
TEST_F(EventTest, SinksTakeTurnsAtTheArgumentsWhateverOneOfThemThrows) {
  const Connection first = Connect([](int& value, std::string& text) { text = "a", value *= 10; });
  const Connection failing = Connect([](int&, std::string&) { throw ComError(E_FAIL); });
  const Connection last = Connect([](int& value, std::string& text) { text += "b", value += 2; });
  EXPECT_EQ(Fire(), "ab");
  EXPECT_EQ(number, 12);
}

// The first event skips second, which was disconnected before its turn, and does not reach added,
// which came too late: "ac". The next one finds only third and added: "cd".
TEST_F(EventTest, ASinkMayChangeTheConnectionsDuringTheEvent) {
  Connection first;
  Connection second;
  Connection added;
  first = Connect([&](int& /*number*/, std::string& text) {
    // The handler disconnects its own sink and then goes on using its captures, so the sink must
    // stay alive until the call returns.
    first.Disconnect();
    second.Disconnect();
    added = Appending("d");
    text += "a";
  });
  second = Appending("b");
  const Connection third = Appending("c");
  EXPECT_EQ(Fire(), "ac");
  EXPECT_EQ(Fire(), "cd");
}

TEST_F(EventTest, ASinkMayReleaseTheSourceDuringTheEvent) {
  Connection connection;
  connection = Connect([&](int& /*number*/, std::string& text) {
    connection.Disconnect();
    // Drops the fixture's reference while Fire is still running inside the source's member. The
    // module check afterwards shows that source and sink are both gone once the event is over.
    source.Reset();
    text = "last words";
  });
  EXPECT_EQ(Fire(), "last words");
  EXPECT_FALSE(ModuleLock::IsAnyHeld());
}

TEST_F(EventTest, PointsAndConnectionsCanBeEnumeratedAndRefuseWhatDoesNotFit) {
  ComPtr<IEnumConnectionPoints> points;
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(source->points.EnumConnectionPoints(points.Put()), S_OK);
  // Skips events to land on changes, the last point, so the later Skip has nothing left and gives
  // S_FALSE.
  ASSERT_EQ(points->Skip(1), S_OK);
  ASSERT_EQ(points->Next(1, point.Put(), nullptr), S_OK);
  EXPECT_EQ(point.Get(), &source->changes);
  EXPECT_EQ(points->Skip(1), S_FALSE);

  DWORD cookie = 0;
  // The sink does not offer IPropertyNotifySink, so this point must refuse it.
  EXPECT_EQ(point->Advise(MakeCom<Sink>(nullptr).Get(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(point->Unadvise(7), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(source->points.FindConnectionPoint(IID_IStream, point.Put()), CONNECT_E_NOCONNECTION);

  const Connection connection = Appending("a");
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(source->events.EnumConnections(connections.Put()), S_OK);
  CONNECTDATA found[2]{};
  ULONG count = 0;
  // There is room for two but only one connection, hence S_FALSE with a count of 1.
  EXPECT_EQ(connections->Next(2, found, &count), S_FALSE);
  ASSERT_EQ(count, 1U);
  // The enumerator hands out each sink with a reference that the caller has to release.
  found[0].pUnk->Release();
  EXPECT_EQ(source->events.Unadvise(found[0].dwCookie), S_OK);
  EXPECT_EQ(Fire(), "");
}

}  // namespace
}  // namespace qv
