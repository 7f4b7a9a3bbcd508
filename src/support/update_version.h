#pragma once
// A program version as the maker numbers it ("08.02", "8.3.1"): one to four numbers separated by
// dots, compared number by number, so "08.10" is newer than "08.9".

#include <QList>
#include <QString>

namespace support {

class Versao {
public:
    // Throws platform::Error for anything else than one to four groups of one to five digits.
    static Versao ler(const QString& texto);

    const QString& texto() const { return texto_; }
    bool maisNovaQue(const Versao& outra) const;

private:
    QString texto_;
    QList<int> numeros_;
};

} // namespace support
