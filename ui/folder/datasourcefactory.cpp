/*
 * Builds data sources through one process-wide maker, falling back to LocalDataSource while none
 * is installed.
 */
#include "ui/folder/datasourcefactory.h"

#include "core/datasource/localdatasource.h"

namespace vexalo {
namespace {

DataSourceFactory::Maker& maker()
{
    static DataSourceFactory::Maker m;
    return m;
}

} // namespace

std::shared_ptr<DataSource> DataSourceFactory::make(const QString& root)
{
    if (maker())
        return maker()(root);
    return std::make_shared<LocalDataSource>(root);
}

DataSourceFactory::Maker DataSourceFactory::install(Maker m)
{
    // The old maker is moved out first so the caller can install it again later.
    Maker old = std::move(maker());
    maker() = std::move(m);
    return old;
}

} // namespace vexalo
