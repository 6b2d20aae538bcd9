#pragma once
// Deferred unit initialisation: units register an initialisation and a finalisation; the
// library's set-up runs the initialisations in registration order and its exit runs the
// finalisations last registered first, only once initialised.

#include <functional>
#include <string>
#include <vector>

namespace app {

class UnitsLoader {
public:
    static UnitsLoader& Instance();

    void Register(std::string unit, std::function<void()> initialize,
                  std::function<void()> finalize);
    void Initialize();
    void Finalize();
    bool Initialized() const { return initialized_; }
    std::size_t Pending() const { return units_.size(); }

private:
    struct Unit {
        std::string name;
        std::function<void()> initialize, finalize;
    };
    std::vector<Unit> units_;
    std::vector<Unit> done_;
    bool initialized_ = false;
};

} // namespace app
