#pragma once

#include "core/datasource/datasource.h"

#include <QString>

#include <functional>
#include <memory>

namespace vexalo {

// Where the folder and sync tabs get their data sources: local folders unless a test installed
// another maker.
class DataSourceFactory {
public:
    using Maker = std::function<std::shared_ptr<DataSource>(const QString& root)>;

    static std::shared_ptr<DataSource> make(const QString& root);
    // Puts maker in force (empty: local folders) and returns the one it replaces.
    static Maker install(Maker maker);
};

} // namespace vexalo
