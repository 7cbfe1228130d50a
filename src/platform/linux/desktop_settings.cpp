#include "platform/linux/desktop_settings.h"

// GIO's headers name struct members `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using SettingsObject = std::unique_ptr<GSettings, GObjectUnref>;

struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;

struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// One schema's settings, opened only when the schema is installed: GIO ends the process on an
// unknown schema or key.
struct OpenSchema {
    Schema schema;
    SettingsObject settings;
};

std::optional<OpenSchema> openSchema(const QByteArray& id, QString& error) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    Schema schema(source ? g_settings_schema_source_lookup(source, id.constData(), TRUE) : nullptr);
    if (!schema) {
        error = QStringLiteral("no schema ") + QString::fromUtf8(id);
        return std::nullopt;
    }
    // A relocatable schema has no settings of its own without a path.
    if (!g_settings_schema_get_path(schema.get())) {
        error = QStringLiteral("no fixed path for schema ") + QString::fromUtf8(id);
        return std::nullopt;
    }
    SettingsObject settings(g_settings_new_full(schema.get(), nullptr, nullptr));
    return OpenSchema{std::move(schema), std::move(settings)};
}

// "<schema> <key>" split in two; nothing when there is no key.
std::optional<std::pair<QByteArray, QByteArray>> splitName(const QString& name) {
    const qsizetype space = name.indexOf(' ');
    if (space <= 0 || space == name.size() - 1) {
        return std::nullopt;
    }
    return std::pair{name.left(space).toUtf8(), name.mid(space + 1).toUtf8()};
}

// The schemas opened so far, each once, kept open for the life of the process: opening one
// looks it up and subscribes to its changes. Used on the settings thread alone.
class OpenSchemas {
public:
    // The settings that hold `name`'s key, or nothing with the reason in `error`.
    OpenSchema* find(const QString& name, QByteArray& key, QString& error) {
        const auto split = splitName(name);
        if (!split) {
            error = QStringLiteral("not a settings key: ") + name;
            return nullptr;
        }
        key = split->second;
        auto found = std::find_if(opened_.begin(), opened_.end(),
                                  [&](const auto& opened) { return opened.first == split->first; });
        if (found == opened_.end()) {
            auto schema = openSchema(split->first, error);
            if (!schema) {
                return nullptr;
            }
            found = opened_.insert(opened_.end(), {split->first, std::move(*schema)});
        }
        if (!g_settings_schema_has_key(found->second.schema.get(), key.constData())) {
            error = QStringLiteral("no key ") + name;
            return nullptr;
        }
        return &found->second;
    }

private:
    std::vector<std::pair<QByteArray, OpenSchema>> opened_;
};

struct TreeUnref {
    void operator()(GTree* tree) const { g_tree_unref(tree); }
};
using Tree = std::unique_ptr<GTree, TreeUnref>;

// Backends that forget a change when this process ends: a session without dconf.
bool keepsChanges(GSettingsBackend* backend) {
    const QByteArray type = G_OBJECT_TYPE_NAME(backend);
    return type != "GMemorySettingsBackend" && type != "GNullSettingsBackend";
}

// `text` parsed as the value of `key`, when the key may be written and the value fits it.
Variant parsedValue(const OpenSchema& schema, const QByteArray& key, const QString& name,
                    const QString& text, QString& error) {
    if (!g_settings_is_writable(schema.settings.get(), key.constData())) {
        error = QStringLiteral("locked: ") + name;
        return nullptr;
    }
    GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema.schema.get(), key.constData());
    Variant value(g_variant_parse(g_settings_schema_key_get_value_type(schemaKey),
                                  text.toUtf8().constData(), nullptr, nullptr, nullptr));
    const bool valid = value && g_settings_schema_key_range_check(schemaKey, value.get());
    g_settings_schema_key_unref(schemaKey);
    if (!valid) {
        error = QStringLiteral("not a value of ") + name + QStringLiteral(": ") + text;
        return nullptr;
    }
    return value;
}

// GIO's settings live on one thread with an event loop of its own: the key-file backend is not
// safe across threads, and it learns of other programs' changes through the loop of the thread
// that opened it. Every use runs there, in turn.
class SettingsThread {
public:
    // Never destroyed: the thread waits in its loop until the process ends.
    static SettingsThread& instance() {
        static auto* thread = new SettingsThread;
        return *thread;
    }

    template <typename Work>
    auto run(Work work) -> decltype(work()) {
        std::packaged_task<decltype(work())()> task(std::move(work));
        auto done = task.get_future();
        if (std::this_thread::get_id() == id_) {
            task();
        } else {
            g_main_context_invoke(
                context_,
                [](gpointer queued) -> gboolean {
                    (*static_cast<decltype(task)*>(queued))();
                    return G_SOURCE_REMOVE;
                },
                &task);
        }
        return done.get();
    }

    // The schemas opened on this thread.
    OpenSchemas& schemas() { return schemas_; }

private:
    SettingsThread() : context_(g_main_context_new()) {
        std::thread loop([context = context_] {
            g_main_context_push_thread_default(context);
            // Opened before the loop takes any work, so it reads the environment of the
            // first use and watches its files from this loop.
            g_object_unref(g_settings_backend_get_default());
            GMainLoop* mainLoop = g_main_loop_new(context, FALSE);
            g_main_loop_run(mainLoop);
        });
        id_ = loop.get_id();
        loop.detach();
    }

    GMainContext* context_;
    std::thread::id id_;
    OpenSchemas schemas_;
};

std::optional<DesktopSettings::Values> readHere(const QStringList& keys, QString& error);
bool writeHere(const std::vector<std::pair<QString, QString>>& values, QString& error);

}  // namespace

void DesktopSettings::prepare() {
    SettingsThread::instance().run([] {});
}

std::optional<DesktopSettings::Values> DesktopSettings::read(const QStringList& keys,
                                                             QString& error) {
    return SettingsThread::instance().run([&] { return readHere(keys, error); });
}

bool DesktopSettings::write(const std::vector<std::pair<QString, QString>>& values,
                            QString& error) {
    return SettingsThread::instance().run([&] { return writeHere(values, error); });
}

namespace {

std::optional<DesktopSettings::Values> readHere(const QStringList& keys, QString& error) {
    OpenSchemas& schemas = SettingsThread::instance().schemas();
    DesktopSettings::Values values;
    for (const QString& name : keys) {
        QByteArray key;
        OpenSchema* schema = schemas.find(name, key, error);
        if (!schema) {
            return std::nullopt;
        }
        const Variant value(g_settings_get_value(schema->settings.get(), key.constData()));
        gchar* text = g_variant_print(value.get(), TRUE);
        values[name] = QString::fromUtf8(text);
        g_free(text);
    }
    return values;
}

bool writeHere(const std::vector<std::pair<QString, QString>>& values, QString& error) {
    struct Change {
        QString name;
        GSettings* settings;
        QByteArray key;
        Variant value;
    };
    OpenSchemas& schemas = SettingsThread::instance().schemas();
    std::vector<Change> changes;
    for (const auto& [name, text] : values) {
        QByteArray key;
        OpenSchema* schema = schemas.find(name, key, error);
        if (!schema) {
            return false;
        }
        Variant value = parsedValue(*schema, key, name, text, error);
        if (!value) {
            return false;
        }
        changes.push_back({name, schema->settings.get(), key, std::move(value)});
    }
    if (changes.empty()) {
        return true;
    }
    GSettingsBackend* backend = nullptr;
    g_object_get(changes.front().settings, "backend", &backend, nullptr);
    const std::unique_ptr<GSettingsBackend, GObjectUnref> heldBackend(backend);
    if (!backend || !keepsChanges(backend)) {
        error = QStringLiteral("the settings backend keeps no change");
        return false;
    }
    // Every key in one change, as GSettings applies the held-back changes of one schema: the
    // backend takes all of them or none, and a key-file backend writes its file once.
    const auto byPath = [](gconstpointer a, gconstpointer b, gpointer) {
        return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
    };
    const Tree tree(g_tree_new_full(byPath, nullptr, g_free,
                                    reinterpret_cast<GDestroyNotify>(g_variant_unref)));
    for (const Change& change : changes) {
        gchar* schemaPath = nullptr;
        g_object_get(change.settings, "path", &schemaPath, nullptr);
        g_tree_insert(tree.get(), g_strconcat(schemaPath, change.key.constData(), nullptr),
                      g_variant_ref(change.value.get()));
        g_free(schemaPath);
    }
    static int origin;
    const auto writeTree = G_SETTINGS_BACKEND_GET_CLASS(backend)->write_tree;
    if (!writeTree || !writeTree(backend, tree.get(), &origin)) {
        error = QStringLiteral("the settings backend refused the change");
        return false;
    }
    g_settings_sync();
    // A dconf service that refused the change leaves the earlier values in place.
    for (const Change& change : changes) {
        const Variant kept(g_settings_get_value(change.settings, change.key.constData()));
        if (!g_variant_equal(kept.get(), change.value.get())) {
            error = QStringLiteral("the settings backend did not keep ") + change.name;
            return false;
        }
    }
    return true;
}

}  // namespace
