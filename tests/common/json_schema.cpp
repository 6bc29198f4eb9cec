/*
 * Walks a JSON value and its schema together and collects a line of text for each mismatch instead
 * of stopping at the first. The recursive check goes down through array elements and object
 * members, extending the path as it goes and appending to one shared list, so the problems come in
 * the order of the walk. A value of the wrong type ends the walk for that branch only.
 */
#include "common/json_schema.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <cmath>

namespace testutil {

namespace {
bool isInteger(const QJsonValue& value) {
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    // 3.0 passes and 3.5 does not. Beyond 2^53 a double can no longer hold every whole number, so
    // larger values are refused.
    return std::abs(number) <= 9007199254740992.0 && number == std::trunc(number);  // 2^53
}

// A name outside this list matches no value, so a misspelt type in a schema rejects values instead
// of letting them through.
bool hasType(const QJsonValue& value, const QString& type) {
    if (type == QLatin1String("integer")) return isInteger(value);
    if (type == QLatin1String("number")) return value.isDouble();
    if (type == QLatin1String("string")) return value.isString();
    if (type == QLatin1String("boolean")) return value.isBool();
    if (type == QLatin1String("null")) return value.isNull();
    if (type == QLatin1String("object")) return value.isObject();
    if (type == QLatin1String("array")) return value.isArray();
    return false;
}

// QJsonDocument holds only an array or an object at the top, so the value is wrapped in an array
// and the brackets are cut off again: 3 becomes [3], then 3.
QString shown(const QJsonValue& value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

void check(const QJsonValue& value, const QJsonObject& schema, const QString& path, QStringList* problems) {
    // A keyword added here without a check below would be accepted silently.
    static const QSet<QString> known{QStringLiteral("$schema"),
                                     QStringLiteral("title"),
                                     QStringLiteral("description"),
                                     QStringLiteral("type"),
                                     QStringLiteral("properties"),
                                     QStringLiteral("required"),
                                     QStringLiteral("additionalProperties"),
                                     QStringLiteral("items"),
                                     QStringLiteral("minimum"),
                                     QStringLiteral("maximum"),
                                     QStringLiteral("enum")};
    const QString at = path.isEmpty() ? QStringLiteral("(top)") : path;
    for (auto it = schema.begin(); it != schema.end(); ++it)
        if (!known.contains(it.key()))
            *problems << QStringLiteral("%1: the schema uses \"%2\", which is not checked").arg(at, it.key());

    if (schema.contains(QStringLiteral("type"))) {
        const QJsonValue type = schema.value(QStringLiteral("type"));
        QStringList types;
        if (type.isArray())
            for (const QJsonValue& t : type.toArray()) types << t.toString();
        else
            types << type.toString();
        bool any = false;
        for (const QString& t : types) any = any || hasType(value, t);
        // For "x" against type integer with an enum of 1 and 2, this gives one problem and spares
        // a second one from the enum.
        if (!any) {
            *problems << QStringLiteral("%1: %2 is not of type %3").arg(at, shown(value), types.join(u'|'));
            return;  // the other keywords speak of a value of the right type
        }
    }
    if (schema.contains(QStringLiteral("enum")) &&
        !schema.value(QStringLiteral("enum")).toArray().contains(value))
        *problems << QStringLiteral("%1: %2 is none of %3")
                         .arg(at, shown(value), shown(schema.value(QStringLiteral("enum"))));
    // Both bounds are inclusive: with 0 and 100, both 0 and 100 pass and -1 is reported. The
    // contains tests matter, as an absent bound would read as 0.
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (schema.contains(QStringLiteral("minimum")) &&
            number < schema.value(QStringLiteral("minimum")).toDouble())
            *problems << QStringLiteral("%1: %2 is below the minimum %3")
                             .arg(at, shown(value), shown(schema.value(QStringLiteral("minimum"))));
        if (schema.contains(QStringLiteral("maximum")) &&
            number > schema.value(QStringLiteral("maximum")).toDouble())
            *problems << QStringLiteral("%1: %2 is above the maximum %3")
                             .arg(at, shown(value), shown(schema.value(QStringLiteral("maximum"))));
    }
    if (value.isArray() && schema.contains(QStringLiteral("items"))) {
        const QJsonArray array = value.toArray();
        const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
        // The index is added to path, not to at, so an element of the top array is shown as [3]
        // and not as (top)[3].
        for (qsizetype i = 0; i < array.size(); ++i)
            check(array[i], items, path + QStringLiteral("[%1]").arg(i), problems);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        const QJsonObject properties = schema.value(QStringLiteral("properties")).toObject();
        for (const QJsonValue& key : schema.value(QStringLiteral("required")).toArray())
            if (!object.contains(key.toString()))
                *problems << QStringLiteral("%1: \"%2\" is missing").arg(at, key.toString());
        // When the keyword is absent this is undefined, neither a bool nor an object, so unlisted
        // members pass unchecked, as they do for true. A member listed in properties is never held
        // against it.
        const QJsonValue additional = schema.value(QStringLiteral("additionalProperties"));
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString keyPath = path + u'.' + it.key();
            if (properties.contains(it.key()))
                check(it.value(), properties.value(it.key()).toObject(), keyPath, problems);
            else if (additional.isBool() && !additional.toBool())
                *problems << QStringLiteral("%1: \"%2\" is not allowed").arg(at, it.key());
            else if (additional.isObject())
                check(it.value(), additional.toObject(), keyPath, problems);
        }
    }
}
}  // namespace

QStringList schemaProblems(const QJsonValue& value, const QJsonObject& schema) {
    QStringList problems;
    check(value, schema, QString(), &problems);
    return problems;
}

}  // namespace testutil
