"""The localisation table MultiLanguage.plist: each key is a text the game can show, each
value the eleven translations in language-number order: 0 Chinese (simplified), 1 French,
2 German, 3 Spanish, 4 Russian, 5 Korean, 6 Japanese, 7 Dutch, 8 Arabic, 9 Hindi, 10 English."""
import os
from . import plist
from .registry import multi

LANGS = ['zh', 'fr', 'de', 'es', 'ru', 'ko', 'ja', 'nl', 'ar', 'hi', 'en']

TEXTS = {
    'Sorvella': ['索薇拉', 'Sorvella', 'Sorvella', 'Sorvella', 'Сорвелла', '소르벨라', 'ソルヴェラ', 'Sorvella',
                 'سورفيلا', 'सोर्वेला', 'Sorvella'],
    'Princess Spa': ['公主水疗', 'Spa de princesse', 'Prinzessinnen-Spa', 'Spa de princesa', 'Спа для принцессы',
                     '공주 스파', 'プリンセス・スパ', 'Prinsessen-spa', 'منتجع الأميرة', 'राजकुमारी स्पा', 'Princess Spa'],
    'Play': ['开始', 'Jouer', 'Spielen', 'Jugar', 'Играть', '시작', 'あそぶ', 'Spelen', 'العب', 'खेलें', 'Play'],
    'Music': ['音乐', 'Musique', 'Musik', 'Música', 'Музыка', '음악', 'おんがく', 'Muziek', 'الموسيقى', 'संगीत', 'Music'],
    'Sounds': ['声音', 'Sons', 'Töne', 'Sonidos', 'Звуки', '소리', 'おと', 'Geluid', 'الأصوات', 'आवाज़ें', 'Sounds'],
    'Language': ['语言', 'Langue', 'Sprache', 'Idioma', 'Язык', '언어', 'ことば', 'Taal', 'اللغة', 'भाषा', 'Language'],
    'Home': ['主页', 'Accueil', 'Start', 'Inicio', 'Домой', '홈', 'ホーム', 'Begin', 'الرئيسية', 'होम', 'Home'],
    'Settings': ['设置', 'Réglages', 'Einstellungen', 'Ajustes', 'Настройки', '설정', 'せってい', 'Instellingen',
                 'الإعدادات', 'सेटिंग्स', 'Settings'],
    'Share': ['分享', 'Partager', 'Teilen', 'Compartir', 'Поделиться', '공유', 'シェア', 'Delen', 'مشاركة', 'शेयर करें',
              'Share'],
    'Save picture': ['保存图片', "Enregistrer l'image", 'Bild speichern', 'Guardar imagen', 'Сохранить картинку',
                     '그림 저장', 'え を ほぞん', 'Afbeelding opslaan', 'حفظ الصورة', 'तस्वीर सहेजें', 'Save picture'],
    'Next': ['下一个', 'Suivant', 'Weiter', 'Siguiente', 'Дальше', '다음', 'つぎへ', 'Volgende', 'التالي', 'अगला', 'Next'],
    'Back': ['返回', 'Retour', 'Zurück', 'Atrás', 'Назад', '뒤로', 'もどる', 'Terug', 'رجوع', 'वापस', 'Back'],
    'Done': ['完成', 'Terminé', 'Fertig', 'Listo', 'Готово', '완료', 'できた', 'Klaar', 'تم', 'हो गया', 'Done'],
    'Close': ['关闭', 'Fermer', 'Schließen', 'Cerrar', 'Закрыть', '닫기', 'とじる', 'Sluiten', 'إغلاق', 'बंद करें', 'Close'],
    'Bath': ['沐浴', 'Bain', 'Bad', 'Baño', 'Ванна', '목욕', 'おふろ', 'Bad', 'الحمّام', 'स्नान', 'Bath'],
    'Beach Spa': ['海滩水疗', 'Spa à la plage', 'Strand-Spa', 'Spa en la playa', 'Пляжный спа', '해변 스파',
                  'ビーチ・スパ', 'Strandspa', 'منتجع الشاطئ', 'बीच स्पा', 'Beach Spa'],
    'Swimming Pool': ['游泳池', 'Piscine', 'Schwimmbad', 'Piscina', 'Бассейн', '수영장', 'プール', 'Zwembad',
                      'حمّام السباحة', 'स्विमिंग पूल', 'Swimming Pool'],
    'Makeover': ['化妆', 'Maquillage', 'Schminken', 'Maquillaje', 'Макияж', '메이크업', 'メイク', 'Make-up', 'المكياج',
                 'मेकअप', 'Makeover'],
    'Dress Up': ['换装', 'Habillage', 'Anziehen', 'Vestir', 'Наряды', '옷 입히기', 'きせかえ', 'Aankleden', 'تلبيس',
                 'कपड़े पहनाओ', 'Dress Up'],
    'Dance Party': ['舞会', 'Fête dansante', 'Tanzparty', 'Fiesta de baile', 'Танцы', '댄스 파티', 'ダンスパーティー',
                    'Dansfeest', 'حفلة رقص', 'डांस पार्टी', 'Dance Party'],
    'Well done!': ['做得好！', 'Bravo !', 'Gut gemacht!', '¡Muy bien!', 'Молодец!', '잘했어요!', 'よくできました！',
                   'Goed gedaan!', 'أحسنت!', 'शाबाश!', 'Well done!'],
    'Choose a language': ['选择语言', 'Choisis une langue', 'Wähle eine Sprache', 'Elige un idioma', 'Выбери язык',
                          '언어를 고르세요', 'ことば を えらんでね', 'Kies een taal', 'اختر لغة', 'भाषा चुनें',
                          'Choose a language'],
    'Picture saved': ['图片已保存', 'Image enregistrée', 'Bild gespeichert', 'Imagen guardada', 'Картинка сохранена',
                      '그림을 저장했어요', 'え を ほぞんしました', 'Afbeelding opgeslagen', 'تم حفظ الصورة',
                      'तस्वीर सहेज ली गई', 'Picture saved'],
}


def table_job(out, file):
    for k, v in TEXTS.items():
        if len(v) != len(LANGS):
            raise ValueError('%s has %d translations' % (k, len(v)))
    with open(os.path.join(out, file), 'w', encoding='utf-8') as f:
        f.write(plist.dumps(TEXTS))
    return {file: {'kind': 'table', 'keys': sorted(TEXTS), 'languages': LANGS}}


multi('table:MultiLanguage.plist', 'table', table_job, ['MultiLanguage.plist'], file='MultiLanguage.plist')
