#pragma once

#include <QLoggingCategory>
#include <QStringList>

namespace fq::test {

/// Keeps what one of the app's log categories says at warning level and above while it lives, which tests
/// otherwise silence. Every other message goes on as before. One lives at a time.
class CategoryLog {
public:
    explicit CategoryLog(const char* category) : _category(category)
    {
        _current = this;
        QLoggingCategory::setFilterRules(QStringLiteral("fernaquil.*=false\n%1.warning=true").arg(category));
        _passOn = qInstallMessageHandler(keep);
    }
    ~CategoryLog()
    {
        qInstallMessageHandler(_passOn);
        QLoggingCategory::setFilterRules("fernaquil.*=false");
        _current = nullptr;
    }
    Q_DISABLE_COPY_MOVE(CategoryLog)

    const QStringList& lines() const { return _lines; }
    /// The lines that hold that text.
    int count(const QString& part) const { return static_cast<int>(_lines.filter(part).size()); }

private:
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (_current && context.category == _current->_category)
            _current->_lines << text;
        else
            _passOn(type, context, text);
    }

    static inline CategoryLog* _current = nullptr;
    static inline QtMessageHandler _passOn = nullptr;
    QByteArray _category;
    QStringList _lines;
};

} // namespace fq::test
