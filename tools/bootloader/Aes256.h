#ifndef AES256_H
#define AES256_H

#include <QtGlobal>

// AES-256 block cipher (FIPS-197), enciphering direction only: the bootloader
// deciphers images, the tool only ever prepares them.
class Aes256
{
public:
    static constexpr int KeySize = 32;
    static constexpr int BlockSize = 16;

    explicit Aes256(const quint8 key[KeySize]);
    ~Aes256();
    Aes256(const Aes256 &) = delete;
    Aes256 &operator=(const Aes256 &) = delete;

    // Enciphers one 16-byte block in place.
    void encryptBlock(quint8 block[BlockSize]) const;

private:
    static constexpr int Rounds = 14;
    quint8 m_roundKeys[(Rounds + 1) * BlockSize];
};

#endif
