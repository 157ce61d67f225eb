// Restores the process locales (the C library's and the global C++ one) on
// scope exit, so a test can switch to a decimal-comma locale safely.
#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace gc::testing {

class LocaleGuard {
   public:
    LocaleGuard() : c_locale_(std::setlocale(LC_ALL, nullptr)), cpp_locale_(std::locale()) {}
    ~LocaleGuard() {
        std::setlocale(LC_ALL, c_locale_.c_str());
        std::locale::global(cpp_locale_);
    }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

   private:
    std::string c_locale_;
    std::locale cpp_locale_;
};

}  // namespace gc::testing
