#pragma once
// The Python environment nodes under the names data science rooms know them by; validation
// builders and the media rooms use the same nodes (zrc/python_env).
#include "zrc/python_env/python_env.hpp"

namespace zrc::data_science::v9_shape::env {

using python_env::add_python_env_activation;
using python_env::add_python_env_creation;
using python_env::env_activation_script;
using python_env::env_creation_script;
using python_env::get_env_report_id;
using python_env::get_python_command;
using python_env::Specification;

}  // namespace zrc::data_science::v9_shape::env
