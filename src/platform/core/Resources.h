#pragma once
// Resources by name: texts (registered, or read from the assets folder) and
// templates, whose copies are made by a registered builder.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace engine {

class Engine;
class GameObject;

/// Fills a fresh root object `root` (named after the template) with children and components.
using TemplateBuilder = std::function<void(GameObject& root)>;

class Resources {
public:
    explicit Resources(Engine& engine) : engine_(engine) {}

    /// Folder that LoadText reads from when no text of that name is registered.
    void SetAssetsFolder(std::string folder) { assetsFolder_ = std::move(folder); }
    const std::string& AssetsFolder() const { return assetsFolder_; }

    void RegisterText(std::string name, std::string text);
    /// The text registered as `name`, else the file `name` under the assets folder
    /// (a name that leaves that folder is refused); nullopt when neither exists.
    std::optional<std::string> LoadText(std::string_view name) const;

    void RegisterTemplate(std::string name, TemplateBuilder builder);
    bool HasTemplate(std::string_view name) const;
    /// A copy of the template at a world position and rotation, in the active scene
    /// (or under `parent`, in its scene). Its components wake once the copy is
    /// complete. Null (logged) for an unknown template.
    GameObject* Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

private:
    Engine& engine_;
    std::string assetsFolder_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
};

}  // namespace engine
