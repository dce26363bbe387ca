// No function under src/ runs over 80 lines, from the first line of its signature to its closing
// brace. The functions are found by reading the braces of each file with its comments, strings
// and preprocessor lines blanked out: a brace at namespace or class level that follows a
// parameter list opens a function body; everything inside it (lambdas, blocks) belongs to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLines = 80;
constexpr int kReportLines = 60;  // listed (not failed) from here, to see what comes close

struct Function {
  std::string file;
  std::string name;
  int line = 0;   // of the signature's first line
  int lines = 0;  // signature to closing brace
};

bool wordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The quote of 1'000 or 0xFF'FF.
bool digitSeparator(const std::string& text, size_t i) {
  return std::isxdigit(static_cast<unsigned char>(text[i - 1])) != 0;
}

// The text with comments, string and character literals and preprocessor lines turned into
// spaces; line breaks are kept so that places keep their line numbers.
std::string codeOnly(const std::string& text) {
  std::string out = text;
  size_t i = 0;
  const size_t n = text.size();
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  bool lineStart = true;
  while (i < n) {
    const char c = text[i];
    if (lineStart && (c == ' ' || c == '\t')) {
      ++i;
      continue;
    }
    if (lineStart && c == '#') {  // a preprocessor line, with its continuations
      size_t end = i;
      while (end < n && (text[end] != '\n' || (end > 0 && text[end - 1] == '\\')))
        ++end;
      blank(i, end);
      i = end;
      continue;
    }
    lineStart = c == '\n';
    if (c == '/' && i + 1 < n && text[i + 1] == '/') {
      size_t end = text.find('\n', i);
      if (end == std::string::npos) end = n;
      blank(i, end);
      i = end;
    } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      blank(i, end);
      i = end;
    } else if (c == 'R' && i + 1 < n && text[i + 1] == '"' && !(i > 0 && wordChar(text[i - 1]))) {
      size_t open = text.find('(', i);
      std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
      size_t end = text.find(close, open);
      end = end == std::string::npos ? n : end + close.size();
      blank(i + 1, end);
      i = end;
    } else if (c == '"' || (c == '\'' && !(i > 0 && digitSeparator(text, i)))) {
      size_t end = i + 1;
      while (end < n && text[end] != c && text[end] != '\n')
        end += text[end] == '\\' ? 2 : 1;
      blank(i + 1, end);
      i = end + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\n");
  return s.substr(a, b - a + 1);
}

// Plain string checks instead of std::regex: its matcher recurses once per character, and on a
// long declaration that overflows the stack under the address sanitizer.
bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// `text` from `at`, past blanks, starts with the whole word `word`; `end` is where the word ends.
bool wordAt(const std::string& text, size_t at, const std::string& word, size_t* end = nullptr) {
  at = text.find_first_not_of(" \t\n", at);
  if (at == std::string::npos || text.compare(at, word.size(), word) != 0) return false;
  size_t after = at + word.size();
  if (after < text.size() && isWordChar(text[after])) return false;
  if (end) *end = after;
  return true;
}

// Drops access labels ("public:") that stand before a declaration.
std::string withoutLabels(std::string header) {
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (const char* label : {"public", "private", "protected"}) {
      size_t end = 0;
      if (!wordAt(header, 0, label, &end)) continue;
      size_t colon = header.find_first_not_of(" \t\n", end);
      if (colon == std::string::npos || header[colon] != ':') continue;
      if (colon + 1 < header.size() && header[colon + 1] == ':') continue;
      header = header.substr(colon + 1);
      dropped = true;
    }
  }
  return header;
}

bool opensNamespace(const std::string& header) {
  size_t from = 0;
  if (wordAt(header, 0, "inline", &from) == false) from = 0;
  return wordAt(header, from, "namespace") || wordAt(header, from, "extern");
}

// "class X", "struct X", "union X", "enum X", also after a "template <...>" head.
bool opensClass(const std::string& header) {
  auto keyword = [&](size_t at) {
    for (const char* k : {"class", "struct", "union", "enum"})
      if (wordAt(header, at, k)) return true;
    return false;
  };
  if (keyword(0)) return true;
  size_t t = 0;
  if (!wordAt(header, 0, "template", &t)) return false;
  size_t open = header.find_first_not_of(" \t\n", t);
  if (open == std::string::npos || header[open] != '<') return false;
  for (size_t k = header.find('>', open); k != std::string::npos; k = header.find('>', k + 1))
    if (keyword(k + 1)) return true;
  return false;
}

// An assignment "=" (not "==", "!=", "<=", ">=") in the text.
bool hasAssignment(const std::string& text) {
  for (size_t i = 1; i + 1 < text.size(); ++i)
    if (text[i] == '=' && std::string("=!<>").find(text[i - 1]) == std::string::npos &&
        text[i + 1] != '=')
      return true;
  return false;
}

enum class Scope { Namespace, Class, Function, Inside, Initializer };

// What a brace at namespace or class level opens, read from the text before it.
Scope scopeOf(const std::string& rawHeader) {
  const std::string header = trimmed(withoutLabels(rawHeader));
  if (opensNamespace(header)) return Scope::Namespace;
  const size_t paren = header.find('(');
  if (opensClass(header) && paren == std::string::npos) return Scope::Class;
  if (paren == std::string::npos) return Scope::Inside;  // a table or an initializer
  // "= {" or "= f({" at this level: data, not a function.
  const std::string before = header.substr(0, paren);
  if (hasAssignment(before) && before.find("operator") == std::string::npos) return Scope::Inside;
  // A constructor's initializer list: "x_{...}" is an initializer, the body follows ")" or "}".
  size_t depth = 0, close = std::string::npos;
  for (size_t k = paren; k < header.size(); ++k) {
    if (header[k] == '(') ++depth;
    if (header[k] == ')' && --depth == 0) {
      close = k;
      break;
    }
  }
  if (close != std::string::npos) {
    std::string after = header.substr(close + 1);
    size_t colon = after.find(':');
    bool initList = colon != std::string::npos && after.find("::") != colon;
    char last = header.back();
    if (initList && (std::isalnum(static_cast<unsigned char>(last)) || last == '_' || last == '>'))
      return Scope::Initializer;
  }
  return Scope::Function;
}

std::string nameOf(const std::string& header) {
  std::string h = trimmed(withoutLabels(header));
  size_t paren = h.find('(');
  if (h.compare(0, 8, "operator") != 0) {
    size_t op = h.find("operator");
    if (op != std::string::npos && op < paren) paren = h.find('(', h.find_first_of("(", op) + 1);
  }
  std::string before = trimmed(h.substr(0, paren));
  size_t start = before.find_last_of(" \t\n*&");
  return start == std::string::npos ? before : before.substr(start + 1);
}

std::vector<Function> functionsIn(const std::string& file, const std::string& text) {
  const std::string code = codeOnly(text);
  struct Open {
    Scope scope;
    size_t headerStart;  // of a function: where its signature begins
    std::string name;
  };
  std::vector<Open> stack;
  std::vector<Function> found;
  size_t headerStart = 0;
  auto lineOf = [&](size_t pos) {
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + pos, '\n'));
  };
  auto atTop = [&] {
    return std::all_of(stack.begin(), stack.end(), [](const Open& o) {
      return o.scope == Scope::Namespace || o.scope == Scope::Class;
    });
  };
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '{') {
      if (!atTop()) {
        stack.push_back({Scope::Inside, 0, ""});
        continue;
      }
      std::string header = code.substr(headerStart, i - headerStart);
      Scope s = scopeOf(header);
      size_t labels = header.size() - withoutLabels(header).size();
      size_t first = code.find_first_not_of(" \t\n", headerStart + labels);
      stack.push_back({s, first, s == Scope::Function ? nameOf(header) : ""});
      if (s == Scope::Namespace || s == Scope::Class) headerStart = i + 1;
    } else if (c == '}' && !stack.empty()) {
      Open o = stack.back();
      stack.pop_back();
      if (o.scope == Scope::Function)
        found.push_back(
            {file, o.name, lineOf(o.headerStart), lineOf(i) - lineOf(o.headerStart) + 1});
      if (atTop() && o.scope != Scope::Initializer) headerStart = i + 1;
    } else if (c == ';' && atTop()) {
      headerStart = i + 1;
    }
  }
  return found;
}

std::vector<Function> functionsUnder(const fs::path& root) {
  std::vector<Function> all;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    auto found = functionsIn(fs::relative(entry.path(), root).generic_string(), text.str());
    all.insert(all.end(), found.begin(), found.end());
  }
  std::sort(all.begin(), all.end(),
            [](const Function& a, const Function& b) { return a.lines > b.lines; });
  return all;
}

std::string listed(const std::vector<Function>& functions, int atLeast) {
  std::string out;
  for (const Function& f : functions)
    if (f.lines > atLeast)
      out += "  " + std::to_string(f.lines) + " lines: " + f.file + ":" + std::to_string(f.line) +
             " " + f.name + "\n";
  return out;
}

TEST(FunctionLength, NoFunctionInTheSourceRunsOverEightyLines) {
  auto functions = functionsUnder(fs::path(DIRTLINE_SOURCE_DIR) / "src");
  ASSERT_GT(functions.size(), 1000u);  // the reader finds the tree's functions
  std::cout << "functions over " << kReportLines << " lines:\n" << listed(functions, kReportLines);
  EXPECT_EQ(listed(functions, kMaxLines), "") << "split these into named steps";
}

TEST(FunctionLength, TheReaderFindsFunctionsAndNothingElse) {
  const std::string text = R"(namespace a {
// void commented() { }
struct S {
  int x = 1;
  S(int v) : x{v}, y_(v) {
    auto f = [] { return "}"; };
  }
  void member() const;
 public:
  static int inlined() { return '{'; }
};
const int kTable[] = {1, 2};
void S::member() const {
  if (x) {
  }
}
#define NOT_A_FUNCTION() {
}  // namespace a
)";
  auto found = functionsIn("t.cpp", text);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "S");
  EXPECT_EQ(found[0].line, 5);
  EXPECT_EQ(found[0].lines, 3);
  EXPECT_EQ(found[1].name, "inlined");
  EXPECT_EQ(found[1].lines, 1);
  EXPECT_EQ(found[2].name, "S::member");
  EXPECT_EQ(found[2].line, 13);
  EXPECT_EQ(found[2].lines, 4);
}

}  // namespace
