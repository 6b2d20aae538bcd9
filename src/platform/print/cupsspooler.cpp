/*
 * Answers each spooler question by asking CUPS afresh, keeping nothing between calls. Two small
 * owner types hold what the CUPS library allocates, so an early return or an exception still frees
 * it. The list of queues and the look-up of a single queue share one conversion to PrinterQueue,
 * so a queue reads the same either way. When either finds nothing, the last CUPS error is examined
 * before the empty answer is accepted.
 */
#include "print/spooler.h"

#include "print/errors.h"

#include <cups/cups.h>

#include <algorithm>

namespace print {

namespace {

// A destination looked up in CUPS, released when it goes out of scope.
class Destination {
public:
    explicit Destination(const char* name)
        : dest_(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr)) {}
    ~Destination() {
        if (dest_ != nullptr) {
            cupsFreeDests(1, dest_);
        }
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    const cups_dest_t* get() const { return dest_; }

private:
    cups_dest_t* dest_;
};

// Every destination CUPS knows, released when it goes out of scope.
class Destinations {
public:
    Destinations() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
    ~Destinations() { cupsFreeDests(count_, dests_); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    const cups_dest_t* begin() const { return dests_; }
    const cups_dest_t* end() const { return dests_ + count_; }

private:
    // Must stay declared above count_: members are initialised in this order, and the initialiser
    // of count_ has CUPS write the list into dests_. The other way round, this nullptr would
    // overwrite the list just fetched.
    cups_dest_t* dests_ = nullptr;
    int count_;
};

// An option the destination lacks reads as an empty string, so callers can compare the result
// without a null test.
std::string Option(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value != nullptr ? std::string(value) : std::string();
}

// IPP printer-state 5: stopped, holding its jobs until someone enables it again.
constexpr const char* kParada = "5";

PrinterQueue QueueOf(const cups_dest_t& dest) {
    PrinterQueue queue;
    queue.name = dest.name;
    queue.isDefault = dest.is_default != 0;
    // Only an explicit "false" marks the queue as rejecting, and only state 5 as disabled; a
    // destination without these options counts as ready.
    queue.accepting = Option(dest, "printer-is-accepting-jobs") != "false";
    queue.enabled = Option(dest, "printer-state") != kParada;
    queue.reason = Option(dest, "printer-state-message");
    // The message is preferred, and the reason keywords stand in when it is empty. "none" is the
    // keyword for no reason at all, so it leaves the reason empty instead of being shown to the
    // user.
    if (queue.reason.empty() && Option(dest, "printer-state-reasons") != "none") {
        queue.reason = Option(dest, "printer-state-reasons");
    }
    return queue;
}

// A look-up that found nothing because nobody answered is not a missing printer.
void RaiseWhenUnreachable(const std::string& what) {
    // Reads the error left by the latest CUPS request, so call it straight after the look-up,
    // before another request replaces it.
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        throw EPrintError(what + ": o serviço de impressão não responde (" + cupsLastErrorString() +
                          ").");
    }
}

class CupsSpooler final : public RawSpooler {
public:
    // Goes through Queue, so an unreachable service raises EPrintError here as well instead of
    // answering false.
    bool PrinterExists(const std::string& printer) override { return Queue(printer).has_value(); }

    std::string DefaultPrinter() override {
        // A null name asks CUPS for the default destination.
        const Destination dest(nullptr);
        return dest.get() != nullptr ? std::string(dest.get()->name) : std::string();
    }

    int Submit(const std::string& printer, const std::string& file,
               const std::string& title) override {
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("raw", "true", 0, &options);
        const int job = cupsPrintFile(printer.c_str(), file.c_str(), title.c_str(), count, options);
        // Freed before the result is tested, so the refusal path releases the options too. CUPS
        // job numbers are positive, and 0 is its sign of failure.
        cupsFreeOptions(count, options);
        if (job == 0) {
            throw EPrintError("A impressora \"" + printer +
                              "\" recusou o trabalho: " + cupsLastErrorString());
        }
        return job;
    }

    std::vector<PrinterQueue> Printers() override {
        const Destinations dests;
        std::vector<PrinterQueue> queues;
        for (const cups_dest_t& dest : dests) {
            // Instances are saved option sets of a queue, not queues of their own.
            if (dest.instance == nullptr) {
                queues.push_back(QueueOf(dest));
            }
        }
        if (queues.empty()) {
            RaiseWhenUnreachable("Não foi possível ler a lista de impressoras");
        }
        // The comparison is by bytes, so capitals come before small letters: "Zebra" sorts ahead
        // of "apple".
        std::sort(queues.begin(), queues.end(),
                  [](const PrinterQueue& a, const PrinterQueue& b) { return a.name < b.name; });
        return queues;
    }

    std::optional<PrinterQueue> Queue(const std::string& printer) override {
        // An empty name is unknown by definition and is answered without asking CUPS.
        if (printer.empty()) {
            return std::nullopt;
        }
        const Destination dest(printer.c_str());
        if (dest.get() == nullptr) {
            RaiseWhenUnreachable("Não foi possível consultar a impressora \"" + printer + "\"");
            return std::nullopt;
        }
        return QueueOf(*dest.get());
    }
};

} // namespace

std::shared_ptr<RawSpooler> MakeCupsSpooler() {
    return std::make_shared<CupsSpooler>();
}

} // namespace print
