# Embeds the pictures, and the typeface and the flags from their Debian packages, in the screens' library.

file(GLOB pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/pictures/*.svg)
qt_add_resources(fq_ui pictures PREFIX /pictures BASE ${PROJECT_SOURCE_DIR}/assets/pictures FILES ${pictures})

find_path(ROBOTO_FOLDER Roboto-Regular.ttf REQUIRED NO_CMAKE_FIND_ROOT_PATH
    PATHS /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF)
set(fonts Roboto-Regular.ttf Roboto-Medium.ttf Roboto-Bold.ttf)
list(TRANSFORM fonts PREPEND ${ROBOTO_FOLDER}/)
qt_add_resources(fq_ui fonts PREFIX /fonts BASE ${ROBOTO_FOLDER} FILES ${fonts} OPTIONS --no-compress)

# The feeds' nation codes, each with its ISO code. The Netherlands Antilles have none any more, so that flag is ours.
set(nations
    ARG=ar AUS=au AUT=at BEL=be BLR=by BRA=br CAN=ca CHN=cn COL=co CRC=cr CRO=hr CUB=cu CZE=cz DEN=dk ECU=ec
    ERI=er ESP=es EST=ee FIN=fi FRA=fr GBR=gb GER=de HKG=hk IRI=ir IRL=ie ISR=il ITA=it JPN=jp KAZ=kz KGZ=kg
    KOR=kr LAT=lv LIT=lt LTU=lt LUX=lu MAS=my MEX=mx MOL=md NAM=na NED=nl NOR=no NZL=nz POL=pl POR=pt RSA=za
    RUS=ru RWA=rw SLO=si SPA=es SUI=ch SVK=sk SWE=se SWI=ch THA=th TPE=tw TWN=tw UKR=ua URU=uy USA=us VEN=ve)
find_path(FLAGS_FOLDER fr.svg REQUIRED NO_CMAKE_FIND_ROOT_PATH PATHS /usr/share/iso-flags-svg/country-4x3)
set(flags)
foreach(nation IN LISTS nations)
    string(REGEX MATCH "(.+)=(.+)" matched ${nation})
    set(flag ${CMAKE_CURRENT_BINARY_DIR}/flags/${CMAKE_MATCH_1}_flag.svg)
    configure_file(${FLAGS_FOLDER}/${CMAKE_MATCH_2}.svg ${flag} COPYONLY)
    list(APPEND flags ${flag})
endforeach()
qt_add_resources(fq_ui flags PREFIX /pictures BASE ${CMAKE_CURRENT_BINARY_DIR}/flags FILES ${flags})
