// Data science rooms and commits.
#include "python/functions.hpp"

namespace zantrel_dav_compiler {

DataScienceCommitCompileOutput compile_data_science_commit(std::string, CommitCompileContext) { not_built(); }

DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string) { not_built(); }

std::string upgrade_data_science_data_room_to_latest(std::string) { not_built(); }

std::string verify_configuration_commit(Bytes, Bytes, CommitCompileContext) { not_built(); }

std::string verify_data_room(Bytes, std::vector<Bytes>, Bytes) { not_built(); }

}  // namespace zantrel_dav_compiler
