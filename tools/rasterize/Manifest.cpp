/*
 * Reads the line-based manifest text into blocks and flattens their inheritance. Manifest::parse
 * splits each line into words, takes an unindented line as a new font, template or asset, and
 * attaches indented lines as layers to the block above. Once the texts are parsed, resolveAll
 * follows the "like" names and merges params and layers into self-contained assets. Placeholders
 * pass through both steps untouched; substitute replaces them separately. Errors come back as
 * text, and results gathered before the failure stay in place.
 */
#include "Manifest.h"

#include <set>
#include <sstream>

namespace rasterize {

namespace {

// A line whose first visible character is '#' counts as blank too, so indented comments may stand
// between the layers of a block.
bool isBlank(const std::string& line) {
    for (char c : line) {
        if (c == '#') return true;
        if (c != ' ' && c != '\t' && c != '\r') return false;
    }
    return true;
}

bool isIndented(const std::string& line) {
    return !line.empty() && (line[0] == ' ' || line[0] == '\t');
}

// Splits at the first '=', so the value may contain more of them: a=b=c sets a to "b=c". An empty
// value is accepted, an empty key is not, and a repeated key keeps its last value.
std::optional<std::string> readParams(const std::vector<std::string>& words, size_t first, Params& params,
                                      const SourcePos& pos) {
    for (size_t i = first; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0) {
            return pos.str() + ": expected key=value, found \"" + words[i] + "\"";
        }
        params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return std::nullopt;
}

// Both numbers must use up their whole part: "48x32" passes, "48x32px" fails because stoi stops
// after 2 of 4 characters. Empty or overflowing numbers throw and count as failure. The outputs
// may already be changed when this returns false.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0;
}

}  // namespace

std::optional<std::string> splitWords(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::string word;
    // Tracks whether a word has begun, apart from whether it has characters, so that "" yields an
    // empty word instead of vanishing.
    bool inWord = false;
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            // A backslash escapes just a quote or another backslash; before anything else it stays
            // in the word as typed.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (c == '"') {
            // Quotes may open in the middle of a word, so label="Play now" becomes the single word
            // label=Play now.
            inQuotes = true;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) out.push_back(word);
            word.clear();
            // A '#' inside a word is kept, which lets colour=#FF0000 be written without quotes.
            inWord = false;
        } else if (c == '#' && !inWord) {
            break;  // the rest of the line is a comment
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inQuotes) return std::string("unterminated quote");
    if (inWord) out.push_back(word);
    return std::nullopt;
}

// Makes one pass from left to right and does not scan inserted values again, so a value holding
// {{key}} is copied as it stands. In "{{w|10}}px" the inner text is "w|10": without a param w the
// result is "10px".
std::optional<std::string> substitute(const std::string& text, const Params& params, std::string& out) {
    out.clear();
    size_t at = 0;
    while (true) {
        const auto open = text.find("{{", at);
        if (open == std::string::npos) break;
        const auto close = text.find("}}", open + 2);
        if (close == std::string::npos) return std::string("unclosed {{ placeholder");
        out.append(text, at, open - at);
        const std::string inner = text.substr(open + 2, close - open - 2);
        const auto bar = inner.find('|');
        const std::string key = inner.substr(0, bar);
        const auto found = params.find(key);
        if (found != params.end()) {
            out += found->second;
        } else if (bar != std::string::npos) {
            // Tests for the bar, not for a non-empty default, so {{key|}} is a valid way to allow
            // nothing.
            out += inner.substr(bar + 1);
        } else {
            return "no value for {{" + key + "}}";
        }
        at = close + 2;
    }
    out.append(text, at, std::string::npos);
    return std::nullopt;
}

std::optional<std::string> Manifest::parse(const std::string& text, const std::string& fileName) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Points into blocks, where push_back may move the elements. It is therefore cleared at each
    // unindented line and set again only after the new block has been added.
    Block* current = nullptr;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        ++number;
        const SourcePos pos{fileName, number};
        if (isBlank(line)) continue;
        if (auto error = splitWords(line, words)) return pos.str() + ": " + *error;
        if (words.empty()) continue;
        const std::string& keyword = words[0];

        if (isIndented(line)) {
            if (!current) return pos.str() + ": layer line outside an asset or template";
            Layer layer;
            if (keyword == "svg") {
                layer.kind = Layer::Kind::Svg;
            } else if (keyword == "text") {
                layer.kind = Layer::Kind::Text;
            } else {
                return pos.str() + ": unknown layer \"" + keyword + "\" (expected svg or text)";
            }
            if (words.size() < 2) return pos.str() + ": " + keyword + " needs an argument";
            layer.argument = words[1];
            layer.pos = pos;
            if (auto error = readParams(words, 2, layer.attributes, pos)) return error;
            current->layers.push_back(std::move(layer));
            continue;
        }

        // Ends the previous block, so an indented line after a font line is an error instead of
        // joining an earlier asset.
        current = nullptr;
        if (keyword == "font") {
            if (words.size() < 3) return pos.str() + ": font needs a role and at least one file";
            fonts.push_back({words[1], {words.begin() + 2, words.end()}, pos});
        } else if (keyword == "template") {
            if (words.size() < 2) return pos.str() + ": template needs a name";
            Block block;
            block.isTemplate = true;
            block.name = words[1];
            block.pos = pos;
            if (auto error = readParams(words, 2, block.params, pos)) return error;
            blocks.push_back(std::move(block));
            current = &blocks.back();
        } else if (keyword == "asset") {
            if (words.size() < 4) return pos.str() + ": asset needs a name, a file and a size (WxH)";
            Block block;
            block.name = words[1];
            block.path = words[2];
            if (!parseSize(words[3], block.width, block.height)) {
                return pos.str() + ": bad size \"" + words[3] + "\" (expected WxH)";
            }
            block.pos = pos;
            if (auto error = readParams(words, 4, block.params, pos)) return error;
            blocks.push_back(std::move(block));
            current = &blocks.back();
        } else {
            return pos.str() + ": unknown keyword \"" + keyword + "\"";
        }
        // Moves "like" out of the params into its own field; left there, it would be inherited and
        // become visible to placeholders as an ordinary key.
        if (current) {
            const auto like = current->params.find("like");
            if (like != current->params.end()) {
                current->like = like->second;
                current->params.erase(like);
            }
        }
    }
    return std::nullopt;
}

// Returns the first match, or null. The pointer is valid until blocks changes, for example through
// another parse.
const Block* Manifest::find(const std::string& name) const {
    for (const auto& block : blocks) {
        if (block.name == name) return &block;
    }
    return nullptr;
}

std::optional<std::string> Manifest::resolveAll(std::vector<ResolvedAsset>& out) const {
    out.clear();
    // Templates and assets share one set of names, because "like" may refer to either.
    std::set<std::string> names;
    for (const auto& block : blocks) {
        if (!names.insert(block.name).second)
            return block.pos.str() + ": \"" + block.name + "\" defined twice";
    }
    for (const auto& block : blocks) {
        if (block.isTemplate) continue;
        // Walk the chain up to its root, then apply it from the root down.
        std::vector<const Block*> chain{&block};
        // Starts with the block's own name, so a chain a, b, a is caught when it returns to a, and
        // the walk ends even on a loop.
        std::set<std::string> seen{block.name};
        while (!chain.back()->like.empty()) {
            const Block* parent = find(chain.back()->like);
            if (!parent) return chain.back()->pos.str() + ": unknown like=\"" + chain.back()->like + "\"";
            if (!seen.insert(parent->name).second) {
                return block.pos.str() + ": circular like chain through \"" + parent->name + "\"";
            }
            chain.push_back(parent);
        }
        // Path and size come from the block itself and are never inherited.
        ResolvedAsset asset{block.name, block.path, block.width, block.height, {}, {}};
        // Going from root to block lets later params overwrite earlier ones: if the template sets
        // size=10 and the asset size=20, the asset gets 20. Layers are appended instead, so the
        // root's come first.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (const auto& [key, value] : (*it)->params) asset.params[key] = value;
            asset.layers.insert(asset.layers.end(), (*it)->layers.begin(), (*it)->layers.end());
        }
        // Set last so that {{width}} and {{height}} match the asset's real size, whatever the
        // chain put under those keys.
        asset.params["width"] = std::to_string(block.width);
        asset.params["height"] = std::to_string(block.height);
        if (asset.layers.empty()) return block.pos.str() + ": \"" + block.name + "\" has nothing to draw";
        out.push_back(std::move(asset));
    }
    return std::nullopt;
}

}  // namespace rasterize
