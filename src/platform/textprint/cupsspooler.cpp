/*
 * Sends finished files to CUPS as raw jobs and answers which queues exist. Queue lookups go
 * through a small owner that frees the CUPS record on scope exit, and callers see only the
 * abstract spooler the factory returns. Nothing is kept between calls, so each one asks CUPS anew.
 */
#include "textprint/spooler.h"

#include "textprint/errors.h"

#include <cups/cups.h>

namespace textprint {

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
    // A copy would free the same CUPS record a second time.
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    const cups_dest_t* get() const { return dest_; }

private:
    cups_dest_t* dest_;
};

class CupsSpooler final : public RawSpooler {
public:
    bool PrinterExists(const std::string& printer) override {
        return !printer.empty() && Destination(printer.c_str()).get() != nullptr;
    }

    std::string DefaultPrinter() override {
        // A null name asks CUPS for the default queue; its name is copied out before the record is
        // freed.
        const Destination dest(nullptr);
        return dest.get() != nullptr ? std::string(dest.get()->name) : std::string();
    }

    int Submit(const std::string& printer, const std::string& file,
               const std::string& title) override {
        cups_option_t* options = nullptr;
        // Raw keeps CUPS filters from altering the printer codes in the file.
        const int count = cupsAddOption("raw", "true", 0, &options);
        const int job = cupsPrintFile(printer.c_str(), file.c_str(), title.c_str(), count, options);
        cupsFreeOptions(count, options);
        // CUPS job ids start at 1, and 0 means failure; the options are already freed, so the
        // throw leaks nothing.
        if (job == 0) {
            throw EPrintError("A impressora \"" + printer +
                              "\" recusou o trabalho: " + cupsLastErrorString());
        }
        return job;
    }
};

} // namespace

std::shared_ptr<RawSpooler> MakeCupsSpooler() {
    return std::make_shared<CupsSpooler>();
}

} // namespace textprint
