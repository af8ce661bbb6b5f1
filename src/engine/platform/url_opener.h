#pragma once
// Opening a web address: only https: addresses listed in the deployment configuration are
// accepted; every request is logged; an accepted one is handed to the system only when
// allowed (--open-urls), otherwise it is only logged.
#include <string>
#include <vector>

namespace eng {

class UrlOpener {
public:
    UrlOpener(std::vector<std::string> allowed, bool handToSystem);

    // True when the address was accepted.
    bool Open(const std::string& url);
    const std::vector<std::string>& accepted() const { return accepted_; }

private:
    std::vector<std::string> allowed_;
    bool handToSystem_;
    std::vector<std::string> accepted_;
};

} // namespace eng
