// korvane-gen: turns native/app.config.json and the built pages (dist/) into C++
// sources: the application context and the brotli-compressed asset table.
//
//   korvane-gen --assets DIR --assets-out FILE [--namespace NS]
//               [--config FILE --context-out FILE]
//
// Outputs are rewritten only when their text changes, so an unchanged dist/ costs
// no recompilation. Any fault in the configuration stops the build.
#include <brotli/encode.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

[[noreturn]] void die(const std::string& message) {
  std::cerr << "korvane-gen: " << message << "\n";
  std::exit(1);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) die("cannot read " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_if_changed(const fs::path& path, const std::string& text) {
  if (fs::exists(path) && read_file(path) == text) return;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) die("cannot write " + path.string());
}

// A C++ string literal; octal escapes cannot swallow the characters after them.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      char buffer[5];
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
      out += buffer;
    }
  }
  return out + "\"";
}

std::string byte_array(const std::string& name, const std::string& bytes) {
  std::string out = "alignas(16) const unsigned char " + name + "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 24 == 0) out += "\n   ";
    out += ' ';
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
    out += ',';
  }
  if (bytes.empty()) out += "0";
  return out + "\n};\n";
}

std::string content_type(const fs::path& path) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html"},        {".js", "text/javascript"},
      {".mjs", "text/javascript"},   {".css", "text/css"},
      {".json", "application/json"}, {".map", "application/json"},
      {".svg", "image/svg+xml"},     {".png", "image/png"},
      {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},         {".webp", "image/webp"},
      {".ico", "image/x-icon"},      {".woff2", "font/woff2"},
      {".woff", "font/woff"},        {".ttf", "font/ttf"},
      {".otf", "font/otf"},          {".txt", "text/plain"},
      {".wasm", "application/wasm"}, {".webmanifest", "application/manifest+json"},
  };
  auto ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  auto it = types.find(ext);
  return it != types.end() ? it->second : "application/octet-stream";
}

std::string brotli(const std::string& bytes, const std::string& type) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t size = out.size();
  auto mode = type.starts_with("font/")                                                      ? BROTLI_MODE_FONT
              : type.starts_with("text/") || type.ends_with("json") || type.ends_with("xml") ? BROTLI_MODE_TEXT
                                                                                             : BROTLI_MODE_GENERIC;
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, mode, bytes.size(),
                             reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    die("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string open_namespace(const std::string& ns) {
  return "namespace " + ns + " {\n";
}
std::string close_namespace(const std::string& ns) {
  return "}  // namespace " + ns + "\n";
}

std::string assets_source(const fs::path& root, const std::string& ns) {
  if (!fs::is_directory(root)) die(root.string() + " is not a folder (build the pages first: npm run build)");
  std::vector<std::pair<std::string, fs::path>> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const auto& entry = *it;
    // The bundler's notes about the build (the bundled packages' licences) are no page.
    if (entry.is_directory() && entry.path().filename() == ".vite") {
      it.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file()) continue;
    files.emplace_back("/" + fs::relative(entry.path(), root).generic_string(), entry.path());
  }
  std::sort(files.begin(), files.end());
  if (std::none_of(files.begin(), files.end(), [](const auto& f) { return f.first == "/index.html"; })) {
    die(root.string() + " has no index.html");
  }
  std::string arrays;
  std::string entries;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto bytes = read_file(files[i].second);
    auto type = content_type(files[i].second);
    auto packed = brotli(bytes, type);
    auto name = "kAsset" + std::to_string(i);
    arrays += "// " + files[i].first + "\n" + byte_array(name, packed);
    entries += "    {" + literal(files[i].first) + ", " + literal(type) + ", " + name + ", " +
               std::to_string(packed.size()) + ", " + std::to_string(bytes.size()) + "},\n";
  }
  return "// Generated by korvane-gen from " + root.filename().string() +
         "/. Do not edit.\n#include \"shell/assets/asset_table.hpp\"\n\n" + open_namespace(ns) + "namespace {\n" +
         arrays + "\nconst korvane::shell::assets::AssetEntry kEntries[] = {\n" + entries +
         "};\n}  // namespace\n\nconst korvane::shell::assets::AssetTable& embedded_assets() {\n"
         "  static const korvane::shell::assets::AssetTable table{kEntries};\n  return table;\n}\n" +
         close_namespace(ns);
}

// --- the context ---------------------------------------------------------------

void require(bool condition, const std::string& message) {
  if (!condition) die("app.config.json: " + message);
}

const Json& member(const Json& object, const char* key) {
  require(object.is_object() && object.contains(key), std::string("missing \"") + key + "\"");
  return object.at(key);
}

std::string text(const Json& object, const char* key) {
  const auto& value = member(object, key);
  require(value.is_string(), std::string("\"") + key + "\" must be a text");
  return value.get<std::string>();
}

bool is_snake_case(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string window_source(const Json& window) {
  static const std::map<std::string, std::string> numbers = {{"width", "width"},
                                                             {"height", "height"},
                                                             {"minWidth", "min_width"},
                                                             {"minHeight", "min_height"},
                                                             {"maxWidth", "max_width"},
                                                             {"maxHeight", "max_height"},
                                                             {"x", "x"},
                                                             {"y", "y"}};
  static const std::map<std::string, std::string> flags = {{"create", "create"},
                                                           {"visible", "visible"},
                                                           {"center", "center"},
                                                           {"resizable", "resizable"},
                                                           {"maximizable", "maximizable"},
                                                           {"minimizable", "minimizable"},
                                                           {"closable", "closable"},
                                                           {"focus", "focus"},
                                                           {"focusable", "focusable"},
                                                           {"fullscreen", "fullscreen"},
                                                           {"maximized", "maximized"},
                                                           {"transparent", "transparent"},
                                                           {"decorations", "decorations"},
                                                           {"alwaysOnTop", "always_on_top"},
                                                           {"alwaysOnBottom", "always_on_bottom"},
                                                           {"visibleOnAllWorkspaces", "visible_on_all_workspaces"},
                                                           {"contentProtected", "content_protected"},
                                                           {"skipTaskbar", "skip_taskbar"},
                                                           {"dragDropEnabled", "drag_drop_enabled"}};
  std::string out = "  {\n    korvane::shell::WindowConfig w;\n";
  for (const auto& [key, value] : window.items()) {
    if (key == "label" || key == "url" || key == "title") {
      require(value.is_string(), "window " + key + " must be a text");
      out += "    w." + key + " = " + literal(value.get<std::string>()) + ";\n";
    } else if (numbers.contains(key)) {
      require(value.is_number() && value.get<double>() >= 0, "window " + key + " must be a number >= 0");
      out += "    w." + numbers.at(key) + " = " + std::to_string(value.get<double>()) + ";\n";
    } else if (flags.contains(key)) {
      require(value.is_boolean(), "window " + key + " must be true or false");
      out += "    w." + flags.at(key) + " = " + (value.get<bool>() ? "true" : "false") + ";\n";
    } else {
      require(false, "unknown window property \"" + key + "\"");
    }
  }
  text(window, "label");
  text(window, "url");
  return out + "    context.windows.push_back(std::move(w));\n  }\n";
}

std::vector<uint8_t> icon_rgba(const fs::path& png, int& width, int& height) {
  GError* error = nullptr;
  GdkPixbuf* loaded = gdk_pixbuf_new_from_file(png.c_str(), &error);
  if (loaded == nullptr) die("cannot read " + png.string() + ": " + (error ? error->message : "?"));
  GdkPixbuf* pixbuf = gdk_pixbuf_add_alpha(loaded, FALSE, 0, 0, 0);
  g_object_unref(loaded);
  width = gdk_pixbuf_get_width(pixbuf);
  height = gdk_pixbuf_get_height(pixbuf);
  int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<uint8_t> rgba;
  for (int row = 0; row < height; ++row)
    rgba.insert(rgba.end(), pixels + row * stride, pixels + row * stride + width * 4);
  g_object_unref(pixbuf);
  return rgba;
}

std::string string_list(const std::vector<std::string>& items) {
  std::string out = "{";
  for (const auto& item : items) out += "\n      " + literal(item) + ",";
  return out + "}";
}

std::string context_source(const fs::path& config_path, const fs::path& assets, const std::string& ns) {
  auto config = Json::parse(read_file(config_path), nullptr, false);
  require(!config.is_discarded() && config.is_object(), "not a JSON object");
  auto base = config_path.parent_path();
  std::error_code same_error;
  require(fs::equivalent(base / text(member(config, "build"), "frontendDist"), assets, same_error),
          "build.frontendDist does not name the pages folder being embedded (" + assets.string() + ")");

  const auto& identity = member(config, "identity");
  auto version = text(identity, "version");
  unsigned major = 0, minor = 0, patch = 0;
  char tail = 0;
  require(std::sscanf(version.c_str(), "%u.%u.%u%c", &major, &minor, &patch, &tail) == 3,
          "identity.version must be MAJOR.MINOR.PATCH");
  auto identifier = text(identity, "identifier");
  require(identifier.find('.') != std::string::npos && identifier.find('/') == std::string::npos,
          "identity.identifier must be reverse-DNS");

  std::string out =
      "// Generated by korvane-gen from app.config.json. Do not edit.\n"
      "#include \"lib/generated_context.hpp\"\n\n" +
      open_namespace(ns);

  const auto& bundle = member(config, "bundle");
  int width = 0, height = 0;
  auto rgba = icon_rgba(base / text(bundle, "defaultWindowIcon"), width, height);
  require(width == 32 && height == 32, "the default window icon must be 32x32");
  out +=
      "namespace {\n" + byte_array("kDefaultWindowIcon", std::string(rgba.begin(), rgba.end())) + "}  // namespace\n\n";

  out += "korvane::shell::AppContext build_context() {\n  korvane::shell::AppContext context;\n";
  out += "  context.identity.product_name = " + literal(text(identity, "productName")) + ";\n";
  out += "  context.identity.version = {" + std::to_string(major) + ", " + std::to_string(minor) + ", " +
         std::to_string(patch) + "};\n";
  out += "  context.identity.identifier = " + literal(identifier) + ";\n";
  out += "  context.identity.package_name = " + literal(text(identity, "packageName")) + ";\n";
  out += "  context.identity.package_description = " + literal(text(identity, "packageDescription")) + ";\n";

  std::set<std::string> labels;
  for (const auto& window : member(config, "windows")) {
    require(labels.insert(text(window, "label")).second, "two windows share a label");
    out += window_source(window);
  }

  const auto& security = member(config, "security");
  std::vector<std::string> directives;
  for (const auto& directive : member(security, "csp")) {
    require(directive.is_string(), "security.csp lists directives as texts");
    directives.push_back(directive.get<std::string>());
  }
  std::string policy;
  for (const auto& d : directives) policy += (policy.empty() ? "" : "; ") + d;
  out += "  context.content_security_policy = " + literal(policy) + ";\n";

  const auto& permissions = member(security, "permissions");
  std::vector<std::string> granted_labels;
  for (const auto& label : member(permissions, "windows")) granted_labels.push_back(label.get<std::string>());
  std::set<std::string> operations;
  for (const auto& [service, names] : member(permissions, "operations").items()) {
    require(is_snake_case(service), "service name \"" + service + "\" is not snake_case");
    for (const auto& name : names) {
      require(name.is_string() && is_snake_case(name.get<std::string>()),
              "operation names of " + service + " must be snake_case texts");
      require(operations.insert(service + "." + name.get<std::string>()).second,
              "operation " + service + "." + name.get<std::string>() + " is listed twice");
    }
  }
  out += "  context.permissions.window_labels = " + string_list(granted_labels) + ";\n";
  out += "  context.permissions.operations = " +
         string_list(std::vector<std::string>(operations.begin(), operations.end())) + ";\n";
  if (permissions.contains("scopes")) {
    for (const auto& [service, scope] : permissions.at("scopes").items()) {
      std::vector<std::string> allow, deny;
      for (const auto& p : scope.value("allow", Json::array())) allow.push_back(p.get<std::string>());
      for (const auto& p : scope.value("deny", Json::array())) deny.push_back(p.get<std::string>());
      for (const auto& p : allow) require(p.find("://") != std::string::npos, "bad URL pattern " + p);
      out += "  context.permissions.url_scopes[" + literal(service) + "] = {" + string_list(allow) + ", " +
             string_list(deny) + "};\n";
    }
  }

  out +=
      "  context.default_window_icon = {32, 32, std::vector<uint8_t>(std::begin(kDefaultWindowIcon), "
      "std::end(kDefaultWindowIcon))};\n";
  std::vector<std::string> icons;
  for (const auto& icon : member(bundle, "icon")) {
    icons.push_back(icon.get<std::string>());
    require(fs::exists(base / icons.back()), "bundle icon " + icons.back() + " does not exist");
  }
  out += "  context.bundle.icons = " + string_list(icons) + ";\n";
  out += "  context.bundle.macos_minimum_system_version = " +
         literal(text(member(bundle, "macOS"), "minimumSystemVersion")) + ";\n";
  out += "  context.assets = &embedded_assets();\n  return context;\n}\n" + close_namespace(ns);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  std::string ns = options.contains("--namespace") ? options["--namespace"] : "korvane::generated";
  if (!options.contains("--assets") || !options.contains("--assets-out")) {
    die("usage: korvane-gen --assets DIR --assets-out FILE [--namespace NS] [--config FILE --context-out FILE]");
  }
  try {
    write_if_changed(options["--assets-out"], assets_source(options["--assets"], ns));
    if (options.contains("--config")) {
      if (!options.contains("--context-out")) die("--config needs --context-out");
      write_if_changed(options["--context-out"], context_source(options["--config"], options["--assets"], ns));
    }
  } catch (const std::exception& error) {
    die(error.what());
  }
  return 0;
}
