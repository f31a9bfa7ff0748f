/*
 * Tests the asset layer in two ways. Against a small table built here, it checks how request paths
 * resolve, that entries decompress, and which responses carry the Content-Security-Policy header.
 * Against the generated embedded table, it checks that every built page, script, stylesheet and
 * font is present with its content type. SmallTable brotli-compresses each path's text and builds
 * an AssetTable over the entries, so decompress must give back exactly "contents of " followed by
 * the path.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lib/generated_context.hpp"
#include "shell/assets/asset_response.hpp"
#include "shell/assets/asset_table.hpp"
#include "shell/assets/resolve.hpp"
#include "support/built_paths.hpp"

namespace korvane::shell::assets {
namespace {

// A small table built the way the generator builds one: brotli bytes, sorted paths.
class SmallTable {
 public:
  // The paths are listed in byte order, the sorted order the generator produces; a new path must
  // keep that order.
  SmallTable() {
    for (const char* path : {"/assets/a b.js", "/assets/app-1.js", "/capture.html", "/docs/index.html", "/hub.html",
                             "/index.html", "/styles/site.css", "/widget.html"}) {
      add(path);
    }
  }
  const AssetTable& table() const { return table_; }

 private:
  void add(const char* path) {
    auto& text = texts_.emplace_back(std::string("contents of ") + path);
    // The buffer is brotli's worst case plus slack; size goes in as the capacity, comes back as
    // the compressed length, and resize keeps only that.
    auto& packed = packed_.emplace_back(BrotliEncoderMaxCompressedSize(text.size()) + 16, '\0');
    std::size_t size = packed.size();
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()), &size,
                          reinterpret_cast<uint8_t*>(packed.data()));
    packed.resize(size);
    std::string_view p(path);
    // The last field is the uncompressed length; every path not ending in .html gets
    // text/javascript here.
    entries_.push_back({p, p.ends_with(".html") ? "text/html" : "text/javascript",
                        reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), text.size()});
    // Rebuilt after each add so the table covers every entry so far.
    table_ = AssetTable(entries_);
  }
  // Deques keep earlier elements in place as new ones are added, so the byte pointers held by
  // earlier entries stay valid.
  std::deque<std::string> texts_, packed_;
  std::vector<AssetEntry> entries_;
  AssetTable table_{{}};
};

TEST(AssetPaths, ResolveByThePagesRules) {
  SmallTable fixture;
  // Query and fragment are dropped, a name without an extension gets .html, a folder gets its
  // index.html, and %20 is decoded. Anything unknown, a %2e%2e escape, a bad escape such as %zz,
  // or a name in a different case falls back to /index.html.
  const std::pair<const char*, const char*> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/hub", "/hub.html"},
      {"/hub/", "/hub.html"},
      {"/hub.html", "/hub.html"},
      {"/hub.html#section", "/hub.html"},
      {"/widget.html?kind=today", "/widget.html"},
      {"/widget?kind=today&size=compact", "/widget.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/assets/a%20b.js", "/assets/a b.js"},
      {"/assets/app-1.js?v=2", "/assets/app-1.js"},
      {"/styles/site.css", "/styles/site.css"},
      {"/nothing/here", "/index.html"},
      {"/%2e%2e/etc/passwd", "/index.html"},
      {"/assets/%zz", "/index.html"},
      {"/HUB.html", "/index.html"},
  };
  for (const auto& [request, served] : cases) {
    const auto* entry = resolve_request(fixture.table(), request);
    ASSERT_NE(entry, nullptr) << request;
    EXPECT_EQ(entry->path, served) << request;
  }
}

TEST(AssetPaths, LookupAddsTheLeadingSlash) {
  SmallTable fixture;
  ASSERT_NE(fixture.table().find("hub.html"), nullptr);
  EXPECT_EQ(fixture.table().find("hub.html"), fixture.table().find("/hub.html"));
  EXPECT_EQ(fixture.table().find("missing.html"), nullptr);
}

TEST(AssetTable, EntriesDecompressToTheirBytesAndOnlyPagesGetThePolicy) {
  SmallTable fixture;
  for (const auto& entry : fixture.table().entries()) {
    auto bytes = decompress(entry);
    ASSERT_TRUE(bytes.ok()) << entry.path;
    EXPECT_EQ(*bytes, "contents of " + std::string(entry.path));
    EXPECT_EQ(wants_security_policy(entry), entry.path.ends_with(".html")) << entry.path;
  }
  // Seven bytes that are not brotli output, claiming 100 bytes once unpacked, must fail to
  // decompress.
  AssetEntry corrupt{"/x.html", "text/html", reinterpret_cast<const unsigned char*>("garbage"), 7, 100};
  EXPECT_FALSE(decompress(corrupt).ok());
}

TEST(SchemeResponses, ThePolicyHeaderComesWithPagesOnly) {
  SmallTable fixture;
  const std::pair<const char*, bool> cases[] = {
      {"korvane://localhost/", true},
      {"korvane://localhost/hub", true},
      {"korvane://localhost/widget.html?kind=today", true},
      {"korvane://localhost/assets/app-1.js", false},
      {"korvane://localhost/styles/site.css", false},
      {"korvane://localhost/missing.png", true},  // serves index.html
  };
  // respond_to resolves by the same rules, so missing.png is answered with index.html and carries
  // the policy; pages get exactly one header pair and other files none.
  for (const auto& [uri, policy] : cases) {
    auto response = respond_to(fixture.table(), "default-src 'self'", uri);
    ASSERT_TRUE(response.ok()) << uri;
    if (policy) {
      EXPECT_EQ(response->headers, (decltype(response->headers){{"Content-Security-Policy", "default-src 'self'"}}))
          << uri;
    } else {
      EXPECT_TRUE(response->headers.empty()) << uri;
    }
    EXPECT_EQ(response->body, "contents of " + response->path);
  }
  // Another host, another scheme, or a URI with no path after the host is refused.
  for (auto foreign : {"korvane://other/index.html", "https://localhost/index.html", "korvane://localhost"}) {
    EXPECT_FALSE(respond_to(fixture.table(), "x", foreign).ok()) << foreign;
  }
}

TEST(EmbeddedPages, EveryPageIsThereWithItsContentType) {
  const auto& table = generated::embedded_assets();
  for (auto page : {"/index.html", "/hub.html", "/capture.html", "/alert.html", "/widget.html"}) {
    const auto* entry = table.find(page);
    ASSERT_NE(entry, nullptr) << page;
    EXPECT_EQ(entry->content_type, "text/html");
    auto bytes = decompress(*entry);
    ASSERT_TRUE(bytes.ok());
    EXPECT_NE(bytes->find("<html"), std::string::npos) << page;
  }
  for (const auto& entry : table.entries()) {
    // The bundler's notes beside the pages (the licence list) are not served.
    EXPECT_FALSE(entry.path.starts_with("/.vite/")) << entry.path;
    const std::pair<const char*, const char*> types[] = {
        {".js", "text/javascript"}, {".css", "text/css"}, {".woff2", "font/woff2"}, {".html", "text/html"}};
    for (const auto& [extension, type] : types) {
      if (entry.path.ends_with(extension)) {
        EXPECT_EQ(entry.content_type, type) << entry.path;
      }
    }
  }
}

TEST(EmbeddedPages, TheTableCarriesEveryBuiltStem) {
  const auto& table = generated::embedded_assets();
  auto has = [&](const std::string& stem, const std::string& extension) {
    for (const auto& entry : table.entries()) {
      auto path = std::string(entry.path);
      // "/assets/<stem>-<hash>.<extension>", the hash without '-' of its own only sometimes
      if (path.starts_with("/assets/" + stem + "-") && path.ends_with(extension) &&
          path.find('/', 8) == std::string::npos) {
        // 8 is the length of "/assets/", and the '/' check above keeps to files directly in
        // /assets. Example: stem hub with .js on /assets/hub-AbC12.js (20 characters) takes the
        // substring from 8 + 3 + 1 = 12, of length 20 - 8 - 3 - 1 - 3 = 5, which is AbC12: not
        // empty and without a dot.
        auto hash = path.substr(8 + stem.size() + 1, path.size() - 8 - stem.size() - 1 - extension.size());
        if (!hash.empty() && hash.find('.') == std::string::npos) return true;
      }
    }
    return false;
  };
  // The shared chunks as the page build names them (the one list the build and its tests read).
  std::ifstream chunk_list(korvane::testing::chunk_list());
  ASSERT_TRUE(chunk_list) << korvane::testing::chunk_list();
  const auto chunks = nlohmann::json::parse(chunk_list);
  // Every page has its own script, but only these four have their own stylesheet; shared chunks
  // come from the list's chunks, and those that also have a stylesheet from withStyles.
  std::vector<std::string> scripts = {"index", "hub", "capture", "alert", "widget"};
  std::vector<std::string> styles = {"index", "widget", "alert", "capture"};
  for (const auto& chunk : chunks.at("chunks")) scripts.push_back(chunk.get<std::string>());
  for (const auto& chunk : chunks.at("withStyles")) styles.push_back(chunk.get<std::string>());
  ASSERT_GT(chunks.at("chunks").size(), 0u);
  for (const auto& stem : scripts) EXPECT_TRUE(has(stem, ".js")) << stem;
  for (const auto& stem : styles) EXPECT_TRUE(has(stem, ".css")) << stem;
  // Each font subset is its own woff2 file named rubik-<subset>-wght-normal.
  for (auto subset : {"latin", "latin-ext", "hebrew", "cyrillic", "cyrillic-ext", "arabic"}) {
    EXPECT_TRUE(has(std::string("rubik-") + subset + "-wght-normal", ".woff2")) << subset;
  }
}

TEST(EmbeddedPages, EveryPageIsServedAsHtmlUnderThePolicy) {
  // build_context supplies the embedded table together with the policy the program serves it
  // under.
  const auto context = generated::build_context();
  for (auto page : {"", "index.html", "hub", "capture.html", "alert.html", "widget.html?kind=today"}) {
    auto response =
        respond_to(*context.assets, context.content_security_policy, std::string("korvane://localhost/") + page);
    ASSERT_TRUE(response.ok()) << page;
    EXPECT_EQ(response->content_type, "text/html") << page;
    // Exactly one header, and its value is the context's policy.
    ASSERT_EQ(response->headers.size(), 1u) << page;
    EXPECT_EQ(response->headers[0].second, context.content_security_policy);
  }
}

}  // namespace
}  // namespace korvane::shell::assets
