// How Marovex.exe ends when an exception escapes everything, which its window
// procedures, COM methods and callbacks never let happen: it aborts. The
// standard library's default handler aborts too, after writing the exception's
// type to the standard error stream; a windowed program has no such stream, and
// that handler brings a name demangler and a printf into the exe, some 60 KB.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
  std::abort();
}

}  // namespace __gnu_cxx
