#include "OutputNames.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string BatchOutputPath(const std::string& input, const std::string& outDir) {
  size_t slash = input.find_last_of("/\\");
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot names a hidden file, not an extension.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  // Names from Linux may hold characters that no Windows program can put in
  // a new name (Wine reads such inputs by their short names).
  for (char& c : name)
    if (c == '"' || c == '<' || c == '>' || c == '|' || c == '?' || c == '*' || c == ':') c = '_';
  std::string folder = outDir;
  // Wine takes either separator; keep the one the folder is written with.
  char separator = folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos ? '/' : '\\';
  if (!IsSeparator(folder.back())) folder += separator;
  return folder + name + ".spectrum.png";
}
