#pragma once
// A parsed XML document with first-match look-ups by a simple element path
// ("zelkor/g5": the first "zelkor" element at the top, then its first "g5"
// child). Parsing never fetches anything (no external entities, no DTDs).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class XmlElement;

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// Replaces the content by the parsed `text`. On malformed text returns false
    /// with the parser's message (and the offset) in `error`; the document is
    /// then empty.
    bool Parse(std::string_view text, std::string* error = nullptr);
    /// True while the document holds no element.
    bool Empty() const;

    /// The first element along `path` (names separated by '/'); an invalid
    /// element when there is none.
    XmlElement FirstElement(std::string_view path) const;
    /// The text of attribute `attribute` of the first element along `path`;
    /// nullopt when the element or the attribute is missing.
    std::optional<std::string> Attribute(std::string_view path, std::string_view attribute) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A handle to an element of a live XmlDocument (valid while the document is
/// neither destroyed nor parsed again).
class XmlElement {
public:
    XmlElement() = default;
    bool IsValid() const { return node_ != nullptr; }
    std::string Name() const;
    /// The attribute's text; nullopt when the element has no such attribute.
    std::optional<std::string> Attribute(std::string_view name) const;
    /// The first child element named `name`.
    XmlElement Child(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : node_(node) {}
    void* node_ = nullptr;  ///< the parser's element record
};

}  // namespace engine
