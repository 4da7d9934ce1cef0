#include "zrc/kind_a/a.hpp"
#include "zrc/kind_b/b.hpp"
#include "zrc/root.hpp"
