// Ending the program at once, outside the exit: closing the company choice or the password
// window, the sixth wrong password, a company register that cannot be opened.
#pragma once

#include <functional>

// Closes the archives kept open for the run, then ends the program. With a hook set (tests),
// the hook runs instead of the end and the call returns.
void terminaprogramma();

using FineProgramma = std::function<void()>;
void impostafineprogramma(FineProgramma fine);

namespace finetest {

// While one lives, ending the program only counts.
class Ambito {
public:
    Ambito();
    ~Ambito();
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;

    int volte() const { return conteggio; }

private:
    int conteggio = 0;
};

} // namespace finetest
