#include "zrc/validation/builders.hpp"

#include "zrc/python_env/python_env.hpp"

namespace zrc::validation {

std::string common::get_validation_report_id(std::string_view table_id) { return frame::report_id(table_id); }

std::string common::get_validation_env_report_id() {
    return python_env::get_env_report_id(frame::SHARED_ENVIRONMENT_ID);
}

std::string v8::get_validation_env_report_id(std::string_view table_id) {
    return python_env::get_env_report_id(std::string(table_id) + "_validation");
}

}  // namespace zrc::validation
