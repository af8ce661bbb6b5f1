// Cost of a message sent to five listeners against five virtual calls doing the same work.
// "Build" variants include what every sender in the game does (a two-argument message with
// one content entry); "Prebuilt" variants isolate the dispatch itself.
#include <benchmark/benchmark.h>

#include <array>

#include "framework/message/message_center.h"

using Zeph::Message;
using Zeph::MessageCenter;
using Zeph::MessageEventHandler;

namespace {

constexpr int kListeners = 5;

struct ICoinListener {
    virtual ~ICoinListener() = default;
    virtual void OnCoinChanged(Message& message) = 0;
};

struct CoinListener : ICoinListener {
    long total = 0;
    void OnCoinChanged(Message& message) override { total += message.Get<int>("Coin"); }
};

// Static storage, because the registered handlers are bound to these addresses and stay registered
// after a benchmark returns. Both arrays lead to the same five objects.
std::array<CoinListener, kListeners> listeners;
std::array<ICoinListener*, kListeners> plain;

// Clears first, because the library may call a benchmark function several times while it settles
// the iteration count, and registrations would otherwise pile up. The totals are not reset.
void Register() {
    MessageCenter::Instance().RemoveAllListener();
    for (int i = 0; i < kListeners; ++i) {
        plain[i] = &listeners[i];
        MessageCenter::Instance().AddListener("CoinChanged",
                                              MessageEventHandler::Bind(&listeners[i], &CoinListener::OnCoinChanged));
    }
}

void BM_SendMessage_Build(benchmark::State& state) {
    Register();
    int coin = 0;
    for (auto _ : state) {
        // Made inside the loop, so construction, the entry and destruction are all timed.
        Message message("CoinChanged", {});
        message.Set("Coin", ++coin);
        message.Send();
    }
    benchmark::DoNotOptimize(listeners[0].total);
}

// Builds the same message but never sends it: the listeners are called directly, so the message
// centre's dispatch is what differs.
void BM_VirtualLoop_Build(benchmark::State& state) {
    Register();
    int coin = 0;
    for (auto _ : state) {
        Message message("CoinChanged", {});
        message.Set("Coin", ++coin);
        for (ICoinListener* l : plain) l->OnCoinChanged(message);
        // Makes the compiler treat the totals as read here, so the additions cannot be merged
        // across iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].total);
}

// One message is sent again and again, so each send adds 1 to every total.
void BM_SendMessage_Prebuilt(benchmark::State& state) {
    Register();
    Message message("CoinChanged", {});
    message.Set("Coin", 1);
    for (auto _ : state) message.Send();
    benchmark::DoNotOptimize(listeners[0].total);
}

void BM_VirtualLoop_Prebuilt(benchmark::State& state) {
    Register();
    Message message("CoinChanged", {});
    message.Set("Coin", 1);
    for (auto _ : state) {
        for (ICoinListener* l : plain) l->OnCoinChanged(message);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(listeners[0].total);
}

} // namespace

BENCHMARK(BM_SendMessage_Build);
BENCHMARK(BM_VirtualLoop_Build);
BENCHMARK(BM_SendMessage_Prebuilt);
BENCHMARK(BM_VirtualLoop_Prebuilt);
BENCHMARK_MAIN();
