// soapgen: reads the binding catalogue and writes the C++ bindings and the XML Schemas.
//
//   soapgen CATALOGUE_DIR OUT_DIR BUCKETS [STAMP]
//
// Fails (exit 1, message on standard error) on a catalogue fault or when a unit's totals differ
// from its 'expect' line.

#include "catalogue.h"
#include "emit_cpp.h"
#include "emit_wsdl.h"
#include "emit_xsd.h"
#include "output.h"

#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

// Compares a unit's reached totals with the totals its catalogue file states.
void CheckTotals(const soapgen::Catalogue& cat, const soapgen::Unit& unit) {
    // Seeding all five keys with zero lets an expected "0" match a kind the unit never reaches,
    // and makes any other key in the expect line an unknown total.
    std::map<std::string, int> totals{{"operations", static_cast<int>(unit.operations.size())},
                                      {"types", 0},
                                      {"elements", 0},
                                      {"arrays", 0},
                                      {"enumerations", 0}};
    for (const int i : soapgen::Reached(cat, unit)) {
        const soapgen::Def& d = cat.defs[static_cast<std::size_t>(i)];
        if (d.IsComplex()) {
            ++totals["types"];
            // A complex type counts twice, once as a type and once as an element, so three reached
            // complex types give types 3 and elements 3.
            ++totals["elements"];
        } else if (d.category == soapgen::Category::Array) {
            ++totals["arrays"];
        } else {
            ++totals["enumerations"];
        }
    }
    std::string faults;
    // Only the totals named in the expect line are compared, as decimal text, so "07" does not
    // match a count of 7. Faults are gathered first so that one message reports them all.
    for (const auto& [key, expected] : unit.expect) {
        const auto it = totals.find(key);
        if (it == totals.end()) {
            faults += " unknown total '" + key + "';";
        } else if (std::to_string(it->second) != expected) {
            faults +=
                " " + key + " " + std::to_string(it->second) + " (expected " + expected + ");";
        }
    }
    if (!faults.empty()) {
        throw std::runtime_error(unit.where + ": totals differ:" + faults);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: soapgen CATALOGUE_DIR OUT_DIR BUCKETS [STAMP]\n";
        return 2;
    }
    try {
        std::vector<std::string> files;
        const soapgen::Catalogue cat = soapgen::Load(argv[1], files);
        // Every unit is checked before the first emitter runs, so a mismatch leaves the output
        // directory untouched.
        for (const soapgen::Unit& unit : cat.units) {
            CheckTotals(cat, unit);
        }
        // Text that is not a number makes std::stoi throw, which ends in the handler below with
        // exit code 1.
        const int buckets = std::stoi(argv[3]);
        if (buckets < 1) {
            throw std::runtime_error("BUCKETS must be at least 1");
        }
        const soapgen::TSchemas schemas = soapgen::BuildXsd(cat);
        // The operands of + may be evaluated in any order, so no emitter may rely on another's
        // output files.
        const int written = soapgen::EmitCpp(cat, argv[2], buckets) +
                            soapgen::EmitXsd(cat, schemas, argv[2]) +
                            soapgen::EmitWsdl(cat, schemas, argv[2]);
        // Reached only once all emitters have returned without throwing; the stamp is not counted
        // in the files rewritten.
        if (argc > 4) {
            soapgen::WriteIfChanged(argv[4], "done\n");
        }
        std::cout << "soapgen: " << cat.defs.size() << " catalogue entries, " << cat.units.size()
                  << " binding units, " << written << " files rewritten\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "soapgen: " << e.what() << "\n";
        return 1;
    }
}
