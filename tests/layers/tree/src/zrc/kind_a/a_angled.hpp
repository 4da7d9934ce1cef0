#pragma once
#include <zrc/kind_b/b.hpp>
